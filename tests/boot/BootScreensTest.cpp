#include "ads/AdsManager.hpp"
#include "boot/DummyLoading.hpp"
#include "boot/PrefKeys.hpp"
#include "content/BuildList.hpp"
#include "platform/ads/BannerView.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>

namespace dz {
namespace {

class BootScreensTest : public test::WorldFixture {
  protected:
    void Load(std::string_view scene)
    {
        content::RegisterScenes(world);
        world.Scenes().LoadScene(std::string(scene));
        Step();
    }
    bool LargeBannerVisible()
    {
        AdsManager* ads = AdsManager::Instance(world).Get();
        return ads != nullptr && ads->largeBannerView != nullptr && ads->largeBannerView->Visible();
    }
};

TEST_F(BootScreensTest, TheBarFillsInFixedStepsNeverFullThenTheMenuOpens)
{
    Load(scenes::kBoot);
    Image* bar = world.Find("loader")->GetComponent<Image>();
    struct Step {
        double at;
        float fill;
    };
    // Each step is checked a little after it is due, and the bar still holds the step before just ahead of it.
    const Step steps[] = {{1.0, 0.25f}, {2.0, 0.5f}, {3.0, 0.65f}, {4.5, 0.98f}};
    float before = 0.0f;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        ASSERT_TRUE(AdvanceUntil([&] { return Now() >= step.at - 0.05; }, 10.0));
        if (world.Scenes().ActiveSceneIndex() == 0) {
            EXPECT_FLOAT_EQ(bar->FillAmount(), before);
        }
        ASSERT_TRUE(AdvanceUntil([&] { return Now() >= step.at + 0.02; }, 10.0));
        before = step.fill;
        if (step.at < 4.5) {
            EXPECT_FLOAT_EQ(bar->FillAmount(), step.fill);
            EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 0);
        }
    }
    EXPECT_EQ(world.Scenes().ActiveSceneIndex(), scenes::kMainMenuIndex);
    std::vector<std::string> fills;
    for (const std::string& line : Events("fill")) {
        if (line.find("\"obj\":\"loader\"") != std::string::npos) {
            fills.push_back(line.substr(line.find("\"value\":")));
        }
    }
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.back().substr(0, 12), "\"value\":0.98");
    for (const std::string& fill : fills) {
        EXPECT_EQ(fill.find("\"value\":1"), std::string::npos) << fill;
    }
}

TEST_F(BootScreensTest, DummyLoadingShowsTheLargeBannerForFiveSecondsAndHidesItWhenHiddenEarly)
{
    Load(scenes::kMainMenu);
    GameObject* overlay = world.Find("DummyLoading", true);
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(AdsManager::Instance(world).Get(), nullptr);
    // The ad manager asks for its formats 2 s after it starts.
    Advance(4.0);
    ASSERT_FALSE(LargeBannerVisible());

    overlay->SetActive(true);
    Step(2);
    EXPECT_TRUE(LargeBannerVisible());
    Advance(4.8);
    EXPECT_TRUE(overlay->ActiveSelf());
    Advance(0.3);
    EXPECT_FALSE(overlay->ActiveSelf());
    Step(2);
    EXPECT_FALSE(LargeBannerVisible());

    // Hidden early: the banner goes at once, and the old timer does not hide the next showing.
    overlay->SetActive(true);
    Advance(2.0);
    overlay->SetActive(false);
    Step(2);
    EXPECT_FALSE(LargeBannerVisible());
    EXPECT_FALSE(overlay->GetComponent<DummyLoading>()->IsInvoking(&DummyLoading::TurnOff));
    overlay->SetActive(true);
    Advance(4.0);
    EXPECT_TRUE(overlay->ActiveSelf());
}

TEST_F(BootScreensTest, DummyLoadingWithoutAnAdManagerStillHidesItself)
{
    GameObject& overlay = world.CreateGameObject("DummyLoading");
    overlay.AddComponent<DummyLoading>();
    Step();
    EXPECT_TRUE(overlay.ActiveSelf());
    Advance(5.1);
    EXPECT_FALSE(overlay.ActiveSelf());
    EXPECT_TRUE(Events("ad").empty());
}

} // namespace
} // namespace dz
