#include "ads/DemoScene.hpp"

#include "ads/AdsManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Text.hpp"

namespace dz {

void DemoScene::OnClickInter()
{
    if (AdsManager* ads = AdsManager::Instance(GetWorld()).Get()) {
        ads->ShowInterstitial();
    }
}

void DemoScene::OnClickRewarded()
{
    AdsManager* ads = AdsManager::Instance(GetWorld()).Get();
    if (ads == nullptr) {
        return;
    }
    // The text may be gone by the time the reward comes (the scene left): then nothing is set.
    Ref<Text> text = rewardedTxt;
    ads->ShowRewarded([text](World&) {
        if (Text* t = text.Get()) {
            t->SetText(kRewardGranted);
        }
    });
}

void DemoScene::ShowBannerLow()
{
    if (AdsManager* ads = AdsManager::Instance(GetWorld()).Get()) {
        ads->ShowBannerLow();
    }
}

void DemoScene::ShowBannerMedium()
{
    if (AdsManager* ads = AdsManager::Instance(GetWorld()).Get()) {
        ads->ShowBannerMedium();
    }
}

} // namespace dz
