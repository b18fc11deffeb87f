/*
 * Passes requests for the large banner on to the world's ad manager, doing nothing when there is
 * none, and registers itself per world on start.
 */
#include "ads/BannerManager.hpp"

#include "ads/AdsManager.hpp"
#include "platform/core/World.hpp"

namespace dz {

void BannerManager::Start()
{
    instance(GetWorld()) = this;
}

void BannerManager::ShowLargeBanner()
{
    if (AdsManager* ads = AdsManager::Instance(GetWorld()).Get()) {
        ads->ShowLargeBanner(AdPosition::BottomLeft);
    }
}

void BannerManager::HideLargeBanner()
{
    if (AdsManager* ads = AdsManager::Instance(GetWorld()).Get()) {
        ads->HideLargeBanner();
    }
}

} // namespace dz
