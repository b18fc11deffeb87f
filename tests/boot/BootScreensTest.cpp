#include "ads/AdsManager.hpp"
#include "boot/DummyLoading.hpp"
#include "content/BuildList.hpp"
#include "match/GameConfiguration.hpp"
#include "platform/ads/BannerView.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/kit/LoadingScreen.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Image.hpp"
#include "progression/AchievementsManager.hpp"
#include "shared/PrefKeys.hpp"
#include "shared/names/Boot.hpp"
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
    Image* bar = world.Find(names::boot::kLoader)->GetComponent<Image>();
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

// The managers made at launch are the ones every later scene uses: each scene's own copy stands down, so a World
// holds exactly one live one of each, whichever scene it is in.
TEST_F(BootScreensTest, TheBootScenesPersistentManagersAreTheOnlyOnesInEveryLaterScene)
{
    Load(scenes::kBoot);
    ASSERT_NE(GameConfiguration::instance(world).Get(), nullptr);
    // The first-run defaults are in the store from launch, before the menu or a level reads them.
    EXPECT_EQ(world.Prefs().GetInt(GameConfiguration::gameCashKey), 300);
    EXPECT_EQ(world.Prefs().GetInt(GameConfiguration::defaultValueKey), 1);
    const GameObject* configuration = &GameConfiguration::instance(world).Get()->gameObject();
    const GameObject* ads = &AdsManager::Instance(world).Get()->gameObject();
    const GameObject* achievements = &AchievementsManager::Instance(world).Get()->gameObject();
    ASSERT_TRUE(AdvanceUntil([&] { return world.Scenes().ActiveSceneName() == scenes::kMainMenu; }, 6.0));

    for (std::string_view scene :
         {scenes::kMainMenu, scenes::kLoadingScreen, scenes::kBattleRoyale, scenes::kCampaign, scenes::kMainMenu}) {
        SCOPED_TRACE(scene);
        if (world.Scenes().ActiveSceneName() != scene) {
            world.Scenes().LoadScene(std::string(scene));
        }
        Step(2);
        std::vector<GameConfiguration*> configurations;
        std::vector<AdsManager*> adManagers;
        std::vector<AchievementsManager*> achievementManagers;
        world.FindObjectsOfType(configurations, true);
        world.FindObjectsOfType(adManagers, true);
        // A scene's own ad manager stands down switched off rather than removed, and goes with its scene.
        std::erase_if(adManagers, [](AdsManager* m) { return !m->Enabled(); });
        world.FindObjectsOfType(achievementManagers, true);
        ASSERT_EQ(configurations.size(), 1u);
        ASSERT_EQ(adManagers.size(), 1u);
        ASSERT_EQ(achievementManagers.size(), 1u);
        EXPECT_EQ(&configurations[0]->gameObject(), configuration);
        EXPECT_EQ(&adManagers[0]->gameObject(), ads);
        EXPECT_EQ(&achievementManagers[0]->gameObject(), achievements);
        EXPECT_EQ(GameConfiguration::instance(world).Get(), configurations[0]);
    }
}

// The loading screen opens with its fake loading overlay and the large banner; the banner goes with the overlay,
// when the level takes the screen's place or, on a screen that stays up, after 5 s.
TEST_F(BootScreensTest, TheLoadingScreensOverlayShowsTheLargeBannerUntilItGoesAndForFiveSecondsAtMost)
{
    Load(scenes::kMainMenu);
    ASSERT_NE(AdsManager::Instance(world).Get(), nullptr);
    // The ad manager asks for its formats 2 s after it starts.
    Advance(4.0);
    ASSERT_FALSE(LargeBannerVisible());

    world.Prefs().SetString(keys::kSceneToLoad, scenes::kCampaign);
    world.Scenes().LoadScene(std::string(scenes::kLoadingScreen));
    Step(2);
    GameObject* overlay = world.Find("DummyLoading", true);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->ActiveInHierarchy());
    EXPECT_TRUE(LargeBannerVisible());
    ASSERT_TRUE(AdvanceUntil([&] { return world.Scenes().ActiveSceneName() == scenes::kCampaign; }, 5.0));
    Step(2);
    EXPECT_FALSE(LargeBannerVisible()) << "gone with the loading screen";

    // The same screen kept up: the overlay times out on its own.
    world.Scenes().AddScene("LingeringLoadingScreen", [](World& w) {
        content::BuildLoadingScreen(w);
        w.FindObjectOfType<LoadingScreen>()->minimumShowTime = 60.0f;
    });
    world.Scenes().LoadScene("LingeringLoadingScreen");
    Step(2);
    overlay = world.Find("DummyLoading", true);
    ASSERT_NE(overlay, nullptr);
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
