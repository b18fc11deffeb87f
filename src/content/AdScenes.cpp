#include "content/AdScenes.hpp"

#include "ads/AdsManager.hpp"
#include "ads/BannerManager.hpp"
#include "ads/ConsentManagementSystem.hpp"
#include "ads/DemoScene.hpp"
#include "content/Progression.hpp"
#include "content/Widgets.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"

namespace dz::content {

AdsManager& BuildAdsManager(World& world)
{
    GameObject& root = world.CreateGameObject("AdsManager");
    auto& ads = root.AddComponent<AdsManager>();
    ads.isTestMode = false;
    ads.isChildDirected = false;
    // The menu is the scene after the consent and boot scenes; nothing should be loaded over it.
    ads.loadScene = false;
    ads.bannerIdLow = "dz-primary/banner-low";
    ads.bannerIdMedium = "dz-primary/banner-medium";
    ads.largeBannerId = "dz-primary/banner-large";
    ads.interId = "dz-primary/interstitial";
    ads.rewardedId = "dz-primary/rewarded";
    ads.rewardedInterId = "dz-primary/rewarded-interstitial";
    ads.appOpenId = "dz-primary/app-open";
    ads.bannerPosition = AdPosition::Bottom;
    ads.largeBannerPosition = AdPosition::BottomLeft;
    ads.secondGameId = "dz-second-game";
    ads.secondInterId = "dz-second/interstitial";
    ads.secondRewardedId = "dz-second/rewarded";
    ads.mediationAppKey = "dz-mediation-key";
    ads.mediationBannerPosition = MediationBannerPosition::Bottom;
    return ads;
}

void BuildConsent(World& world)
{
    AddPersistentManagers(world);
    world.CreateGameObject("ConsentManagementSystem").AddComponent<ConsentManagementSystem>();
}

void BuildAdDemo(World& world)
{
    AddPersistentManagers(world);
    GameObject& canvas = world.CreateGameObject("AdDemo");
    canvas.AddComponent<Canvas>();
    auto& demo = canvas.AddComponent<DemoScene>();
    AddButton(world, "OnClickInter", canvas, demo, &DemoScene::OnClickInter);
    AddButton(world, "OnClickRewarded", canvas, demo, &DemoScene::OnClickRewarded);
    AddButton(world, "ShowBannerLow", canvas, demo, &DemoScene::ShowBannerLow);
    AddButton(world, "ShowBannerMedium", canvas, demo, &DemoScene::ShowBannerMedium);
    demo.rewardedTxt = AddText(world, "rewardedTxt", canvas, "No reward yet");

    GameObject& banners = world.CreateGameObject("BannerManager", &canvas);
    auto& banner = banners.AddComponent<BannerManager>();
    AddButton(world, "ShowLargeBanner", banners, banner, &BannerManager::ShowLargeBanner);
    AddButton(world, "HideLargeBanner", banners, banner, &BannerManager::HideLargeBanner);
}

} // namespace dz::content
