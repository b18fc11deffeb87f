/*
 * Drives the ad demo's buttons and the banner manager against a simulated ad network whose time
 * the tests move by hand. The fixture supplies the world, the simulation settings and the
 * stepping. A test builds its objects, steps the world, calls the button methods and then reads a
 * text, a banner view or the count of ad events, so the steps in between decide which state the
 * checks see.
 */
#include "AdsFixture.hpp"

#include "ads/BannerManager.hpp"
#include "ads/DemoScene.hpp"
#include "platform/ads/BannerView.hpp"
#include "platform/ui/Text.hpp"

#include <gtest/gtest.h>

namespace dz::test {
namespace {

class DemoSceneTest : public AdsFixture {
  protected:
    DemoScene& MakeDemo()
    {
        GameObject& object = world.CreateGameObject("AdDemo");
        DemoScene& demo = object.AddComponent<DemoScene>();
        text = &world.CreateGameObject("rewardedTxt", &object).AddComponent<Text>();
        demo.rewardedTxt = *text;
        return demo;
    }
    // Points at the text of the latest MakeDemo call and is null before the first.
    Text* text = nullptr;
};

TEST_F(DemoSceneTest, TheTextSaysRewardGrantedOnlyWhenTheNetworkReportsTheReward)
{
    for (AdShowOutcome outcome :
         {AdShowOutcome::Closed, AdShowOutcome::Skipped, AdShowOutcome::Failed, AdShowOutcome::Completed}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        // The manager carries over from case to case, so only the first pass starts it, while the
        // demo object is built and destroyed in each pass.
        if (manager == nullptr) {
            StartManager();
        }
        DemoScene& demo = MakeDemo();
        sim.outcome = outcome;
        ApplySimulation();
        Step();
        demo.OnClickRewarded();
        // Half a second before the ad's full length no outcome may show the reward; the next
        // second takes the clock to half a second past it.
        Advance(adtiming::kFullScreenAd - 0.5);
        EXPECT_NE(text->GetText(), DemoScene::kRewardGranted);
        Advance(1.0);
        // Comparing two truth values checks both directions: the text is there for Completed and
        // absent for the other three.
        EXPECT_EQ(text->GetText() == DemoScene::kRewardGranted, outcome == AdShowOutcome::Completed);
        // The reload the show started is back before the next case.
        Advance(adtiming::kMediationLoad + 0.5);
        world.Destroy(demo.gameObject());
        Step();
    }
}

TEST_F(DemoSceneTest, ButtonsDoNothingWithoutAnAdManager)
{
    DemoScene& demo = MakeDemo();
    Step();
    demo.OnClickInter();
    demo.OnClickRewarded();
    demo.ShowBannerLow();
    demo.ShowBannerMedium();
    Advance(1.0);
    EXPECT_EQ(AdCount("", "", ""), 0);
}

TEST_F(DemoSceneTest, BannerManagerShowsTheLargeBannerBottomLeftOnceItsViewExists)
{
    BannerManager& banners = world.CreateGameObject("BannerManager").AddComponent<BannerManager>();
    AdsManager& m = MakeManager();
    Step();
    EXPECT_EQ(BannerManager::instance(world).Get(), &banners);
    banners.ShowLargeBanner();
    Step(2);
    EXPECT_EQ(AdCount("primary", "banner", "show"), 0) << "no view yet: nothing to show";
    Advance(4.5);
    // Moved away first, so that BottomLeft below shows the second call setting the place.
    m.largeBannerView->SetPosition(AdPosition::Top);
    banners.ShowLargeBanner();
    Step(2);
    EXPECT_TRUE(m.largeBannerView->Visible());
    EXPECT_EQ(m.largeBannerView->Position(), AdPosition::BottomLeft);
    banners.HideLargeBanner();
    Step(2);
    EXPECT_FALSE(m.largeBannerView->Visible());
    world.Destroy(banners.gameObject());
    Step();
    EXPECT_EQ(BannerManager::instance(world).Get(), nullptr) << "a destroyed banner manager reads as absent";
}

} // namespace
} // namespace dz::test
