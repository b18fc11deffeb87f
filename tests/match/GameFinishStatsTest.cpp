/*
 * Checks the end-of-match panel from the outside: the tests write kills, head shots, health and
 * the failed flag into the HUD's StatusBar, open the view through UIController, and read back the
 * texts and buttons it shows. Since the panel takes its figures when it opens, a value has to be
 * in place before the opening that is meant to show it. The rank thresholds are also checked
 * directly, and the buttons by their effect on the clock, the active scene and the event timeline.
 */
#include "match/GameFinishStats.hpp"
#include "hud/UIController.hpp"
#include "match/StatusBar.hpp"
#include "menus/MainMenuController.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "shared/StorePages.hpp"
#include "support/LevelFixture.hpp"

#include <gtest/gtest.h>
#include <string>

namespace dz {
namespace {

class GameFinishStatsTest : public test::LevelFixture {
  protected:
    void SetUp() override
    {
        LoadCampaign();
        ui = world.FindObjectOfType<UIController>();
        hud = StatusBar::instance(world).Get();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use both pointers
        // without checking them again.
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(hud, nullptr);
    }
    UIController* ui = nullptr;
    StatusBar* hud = nullptr;
};

TEST_F(GameFinishStatsTest, DefeatAndVictoryShowTheirBlocksFiguresAndRanks)
{
    struct Case {
        bool failed;
        int kills;
        int headShots;
        float health;
        const char* title;
        const char* subTitle;
        const char* health_text;
        const char* rank;
        bool next;
    };
    // Health is rounded for display, so 37.5 reads "38", while a defeat reads "0" even with 40
    // points left. The rank follows head shots alone: 31 give "Realistic" in a lost match with
    // three kills.
    const Case cases[] = {
        {true, 4, 12, 0.0f, "Game Over", "Better Luck!", "0", "Regular", false},
        {false, 9, 25, 62.0f, "Game Finished", "Congrats!", "62", "Veteran", true},
        {false, 1, 0, 37.5f, "Game Finished", "Congrats!", "38", "Recruit", true},
        {true, 3, 31, 40.0f, "Game Over", "Better Luck!", "0", "Realistic", false},
    };
    for (const Case& c : cases) {
        // Titles repeat between rows, so the head shot count is what identifies the failing one.
        SCOPED_TRACE(c.title + std::string(" ") + std::to_string(c.headShots));
        hud->killedEnemy = c.kills;
        hud->headShoot = c.headShots;
        hud->Player->hitPoints = c.health;
        ui->openGameOver();
        // The HUD's flag is what the panel reads; an empty health bar sets it as the HUD's frame step would.
        hud->GameFailed = c.failed;
        ui->closeGameOver();
        // The first opening came before the flag was set; this second one fills the panel from it.
        ui->openGameOver();
        EXPECT_EQ(TextOf("Title"), c.title);
        EXPECT_EQ(TextOf("SubTitle"), c.subTitle);
        EXPECT_EQ(TextOf("Discription"),
                  c.failed ? "Don't Falter Soldier! Try Achieving Mission Objective Again!"
                           : "Congratulation you have cleared the mission successfully.for next mission download "
                             "next part from app store.");
        EXPECT_EQ(TextOf("reward_enenmyKilled"), std::to_string(c.kills));
        EXPECT_EQ(TextOf("reward_headShoot"), std::to_string(c.headShots));
        EXPECT_EQ(TextOf("reward_remainingHealth"), c.health_text);
        EXPECT_EQ(TextOf("Total"), c.rank);
        EXPECT_EQ(Active("Next"), c.next);
        ui->closeGameOver();
    }
}

TEST_F(GameFinishStatsTest, RanksByHeadShotsWithTheRoundCountsReachingTheNextRank)
{
    // Both sides of each threshold are listed: 9 is still "Recruit" and 10 already "Regular", with
    // further steps at 15, 20 and 30. Negative counts fall into the lowest rank, and there is none
    // above "Realistic".
    const std::pair<int, const char*> cases[] = {
        {-4, "Recruit"},  {0, "Recruit"},  {9, "Recruit"},  {10, "Regular"},   {14, "Regular"},   {15, "Hardened"},
        {19, "Hardened"}, {20, "Veteran"}, {29, "Veteran"}, {30, "Realistic"}, {31, "Realistic"}, {500, "Realistic"},
    };
    for (const auto& [headShots, rank] : cases) {
        EXPECT_STREQ(GameFinishStats::RankFor(headShots), rank) << headShots;
    }
}

TEST_F(GameFinishStatsTest, ShowingThePanelAgainRewritesItFromTheHud)
{
    hud->headShoot = 3;
    ui->openGameOver();
    EXPECT_EQ(TextOf("reward_headShoot"), "3");
    ui->closeGameOver();
    // 16 lies in the 15 to 19 band, so the rank must change along with the figure.
    hud->headShoot = 16;
    world.GetTimeline().ClearLines();
    ui->openGameOver();
    EXPECT_EQ(TextOf("reward_headShoot"), "16");
    EXPECT_EQ(TextOf("Total"), "Hardened");
}

TEST_F(GameFinishStatsTest, TheButtonsRestartLeaveOrOpenTheStorePage)
{
    ui->openGameOver();
    ASSERT_EQ(TimeScale(), 0.0001f);
    // Cleared so that the url and scene events counted below come only from the clicks that
    // follow.
    world.GetTimeline().ClearLines();
    Click("Next");
    std::vector<std::string> urls = Events("url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_NE(urls[0].find("\"url\":\"" + store::DeveloperPage() + "\""), std::string::npos) << urls[0];
    EXPECT_NE(store::DeveloperPage().find("/store/apps/developer?id=Quillmoor"), std::string::npos);
    EXPECT_EQ(TimeScale(), 0.0001f) << "the match stays paused on the panel";

    Click("Restart");
    // The clock is back at the click itself, before the step after which the new scene is checked.
    EXPECT_EQ(TimeScale(), 1.0f);
    Step();
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Campaign");
    EXPECT_EQ(Events("scene").size(), 1u) << "the level was loaded again";
    EXPECT_FALSE(Active("GameOverView"));

    // The earlier pointer belonged to the level that Restart replaced, so the controller is looked
    // up again.
    ui = world.FindObjectOfType<UIController>();
    ui->openGameOver();
    Click("MainMenu");
    EXPECT_EQ(TimeScale(), 1.0f);
    Step();
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "MainMenu");
    EXPECT_NE(world.FindObjectOfType<MainMenuController>(), nullptr) << "the built menu, not an empty scene";
}

} // namespace
} // namespace dz
