/*
 * Builds the object that carries the ad settings, and two scenes around ads: the consent scene and
 * a demo canvas with a button for each ad action. Both scenes add the persistent managers before
 * anything of their own. In the demo, each button is tied to a method of a component that was
 * added just before it.
 */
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
#include "shared/names/AdDemo.hpp"
#include "shared/names/Consent.hpp"
#include "shared/names/Persistent.hpp"

#include <string>
#include <string_view>

namespace dz::content {

namespace {
namespace ad_demo = names::ad_demo;
} // namespace

AdsManager& BuildAdsManager(World& world)
{
    GameObject& root = world.CreateGameObject(std::string(names::persistent::kAdsManager));
    // The fields are filled after AddComponent has returned, so AdsManager's constructor cannot
    // rely on these ids.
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
    // The menu's DummyLoading overlay is described with the large banner at the bottom left, so
    // the two have to be changed together.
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
    world.CreateGameObject(std::string(names::consent::kConsentManagementSystem))
        .AddComponent<ConsentManagementSystem>();
}

void BuildAdDemo(World& world)
{
    AddPersistentManagers(world);
    GameObject& canvas = world.CreateGameObject(std::string(ad_demo::kAdDemo));
    canvas.AddComponent<Canvas>();
    auto& demo = canvas.AddComponent<DemoScene>();
    // The canvas is both the parent of the buttons and the holder of DemoScene, which has to exist
    // first because AddButton takes the component along with the method to call.
    AddButton(world, std::string(ad_demo::kOnClickInter), canvas, demo, &DemoScene::OnClickInter);
    AddButton(world, std::string(ad_demo::kOnClickRewarded), canvas, demo, &DemoScene::OnClickRewarded);
    AddButton(world, std::string(ad_demo::kShowBannerLow), canvas, demo, &DemoScene::ShowBannerLow);
    AddButton(world, std::string(ad_demo::kShowBannerMedium), canvas, demo, &DemoScene::ShowBannerMedium);
    // The demo is handed its label here, with the text to show until it is changed.
    demo.rewardedTxt = AddText(world, std::string(ad_demo::kRewardedTxt), canvas, "No reward yet");

    GameObject& banners = AddWidget(world, std::string(ad_demo::kBannerManager), canvas);
    // Its own strip under the demo's column: stacked in the middle of the whole canvas, its two buttons covered
    // the column's lower two.
    Place(banners, kBottom, {0.0f, 100.0f}, {420.0f, 130.0f});
    // BannerManager sits on the strip, not on the canvas, and the strip's two buttons call it
    // instead of DemoScene.
    auto& banner = banners.AddComponent<BannerManager>();
    AddButton(world, std::string(ad_demo::kShowLargeBanner), banners, banner, &BannerManager::ShowLargeBanner);
    AddButton(world, std::string(ad_demo::kHideLargeBanner), banners, banner, &BannerManager::HideLargeBanner);
}

} // namespace dz::content
