/*
 * Checks how the status bar turns health, kills and tasks into fills, percentages and match
 * results, and how it saves the player's placement to a slot. Build writes the game mode, then
 * creates the manager, spawners, player and bars and wires them together before the first step.
 * After that the tests change the player or send events to the bar directly, without playing a
 * level. The slot tests rely on GetGamePercent doing two jobs, since it returns the percentage and
 * also writes the placement.
 */
#include "match/StatusBar.hpp"

#include "hud/UIController.hpp"
#include "match/EnemySpawner.hpp"
#include "match/EnemySpawnerForBattleRoyale.hpp"
#include "match/EnemySpawnersController.hpp"
#include "match/myGameManager.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/kit/MapMarker.hpp"
#include "platform/kit/SaveGameSystem.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Image.hpp"
#include "support/WorldFixture.hpp"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace dz {
namespace {

// The HUD driven directly: a player, the bars, the game-over view, and a match manager with two objectives
// (an enemy group each) and a battle-royale spawner of 20 points.
class StatusBarTest : public test::WorldFixture {
  protected:
    void Build(const char* mode)
    {
        // Written before anything is created or stepped, so that start-up code choosing by mode
        // already finds it.
        world.Prefs().SetString("GameMode", mode);
        GameObject& managerObject = world.CreateGameObject("GameManager");
        manager = &managerObject.AddComponent<myGameManager>();
        for (int i = 0; i < 2; ++i) {
            GameObject& objective = world.CreateGameObject("Objective" + std::to_string(i));
            manager->Objectives.emplace_back(objective.AddComponent<MapMarker>());
            // Both objectives start hidden, so one that Find returns later was shown by the
            // manager.
            objective.SetActive(false);
            GameObject& group = world.CreateGameObject("Group" + std::to_string(i));
            auto& controller = group.AddComponent<EnemySpawnersController>();
            auto& spawner = world.CreateGameObject("Spawner", &group).AddComponent<EnemySpawner>();
            // The index is captured by value because the factory is called after the loop has
            // ended; it yields GroupEnemy0 or GroupEnemy1, which tells which group was woken.
            spawner.enemy = [i](World& w) -> GameObject& {
                return w.CreateGameObject("GroupEnemy" + std::to_string(i));
            };
            controller.spawners.emplace_back(spawner);
            manager->spawnersControllers.emplace_back(controller);
        }
        auto& brSpawner = world.CreateGameObject("EnemySpawner").AddComponent<EnemySpawnerForBattleRoyale>();
        for (int i = 0; i < 20; ++i) {
            // In battle royale these 20 points make up the enemy total, against which kills are
            // measured.
            brSpawner.points.emplace_back(world.CreateGameObject("SpawnPoint"));
        }
        manager->battleRoyaleSpawner = brSpawner;

        GameObject& fps = world.CreateGameObject("FPS");
        player = &fps.AddComponent<FirstPersonPlayer>();
        GameObject& hud = world.CreateGameObject("HUD");
        ui = &hud.AddComponent<UIController>();
        hp = &world.CreateGameObject("HpBar", &hud).AddComponent<Image>();
        kills = &world.CreateGameObject("KilledEnemyBar", &hud).AddComponent<Image>();
        progress = &world.CreateGameObject("RemainingGameBar", &hud).AddComponent<Image>();
        bar = &hud.AddComponent<StatusBar>();
        // The references are set before the step below, so that the bar's first frame already has
        // its player, controller and images.
        bar->Player = *player;
        bar->uIController = *ui;
        bar->hp_bar = *hp;
        bar->killedEnemy_bar = *kills;
        bar->remainingGame_bar = *progress;
        Step();
    }

    myGameManager* manager = nullptr;
    FirstPersonPlayer* player = nullptr;
    UIController* ui = nullptr;
    Image* hp = nullptr;
    Image* kills = nullptr;
    Image* progress = nullptr;
    StatusBar* bar = nullptr;
};

TEST_F(StatusBarTest, EmptyHealthFailsTheMatchAndOpensTheGameOverView)
{
    Build("Campaign Mode");
    // A full bar stands for 100 hit points, so 25 fills a quarter of it.
    player->hitPoints = 25.0f;
    Step();
    EXPECT_FLOAT_EQ(hp->FillAmount(), 0.25f);
    EXPECT_FALSE(bar->GameFailed);
    EXPECT_FALSE(ui->isOpen);

    // Below zero on purpose: the fill has to stop at 0 and not turn negative, while the match
    // still counts as failed.
    player->hitPoints = -3.0f;
    Step();
    EXPECT_EQ(hp->FillAmount(), 0.0f);
    EXPECT_TRUE(bar->GameFailed);
    EXPECT_TRUE(ui->isOpen);
}

TEST_F(StatusBarTest, TheFirstTaskShowsObjectiveOneAndWakesGroupOne)
{
    Build("Campaign Mode");
    ASSERT_TRUE(world.Find("Objective0") != nullptr) << "the campaign opens on objective 0";
    ASSERT_EQ(world.Find("Objective1"), nullptr);
    ASSERT_EQ(world.Find("GroupEnemy1"), nullptr);

    // One finished task out of five gives 0.2; the divisor does not follow the two objectives
    // built here. The new count, 1, is also the index of the objective and the group that are
    // woken.
    bar->GameEvent(EventNamee::TaskCompleted);
    EXPECT_EQ(bar->taskCompleted, 1);
    EXPECT_NE(world.Find("Objective1"), nullptr);
    EXPECT_NE(world.Find("GroupEnemy1"), nullptr);
    EXPECT_FLOAT_EQ(bar->taskPercent, 0.2f);
}

TEST_F(StatusBarTest, TwentyPointsAndTenKillsAreAQuarterOfTheGame)
{
    Build("Battle Royale Mode");
    ASSERT_EQ(bar->totalEnemy, 20);
    for (int i = 0; i < 10; ++i) {
        // Ten kills of 20 give an enemy share of 0.5. With no task done the game share is the mean
        // of 0.5 and 0, so 0.25, and GetGamePercent reports it as 25.
        bar->GameEvent(EventNamee::EnemyKilled);
    }
    // A spawn event must change neither the kill count nor the shares.
    bar->GameEvent(EventNamee::EnemySpawned);
    EXPECT_EQ(bar->killedEnemy, 10);
    EXPECT_FLOAT_EQ(bar->enemyPercent, 0.5f);
    EXPECT_EQ(bar->taskPercent, 0.0f);
    EXPECT_FLOAT_EQ(bar->gamePercent, 0.25f);
    EXPECT_FLOAT_EQ(kills->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(progress->FillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(bar->GetGamePercent(3), 25.0f);
}

TEST_F(StatusBarTest, GetGamePercentWritesThePlacementUnderTheSixKeysOfTheSlot)
{
    Build("Campaign Mode");
    player->transform().SetPosition({1.5f, -2.0f, 30.25f});
    // A tilted axis gives x, y and z different non-zero values, so a swapped or dropped component
    // would be noticed.
    const glm::quat turn = glm::angleAxis(0.7f, glm::normalize(glm::vec3(0.3f, 1.0f, -0.2f)));
    player->transform().SetRotation(turn);
    // Read back from the transform, because the values are compared exactly and the transform may
    // hold them slightly differently from the quaternion passed in.
    const glm::quat q = player->transform().Rotation();
    std::map<std::string, std::string> before;
    for (const auto& e : world.Prefs().Entries()) {
        before[e.key] = e.value;
    }

    // Called for what it writes; the returned percentage is not used here.
    bar->GetGamePercent(3);

    const std::map<std::string, float> expected = {
        {"saveTriggerId_3_posX", 1.5f}, {"saveTriggerId_3_posY", -2.0f}, {"saveTriggerId_3_posZ", 30.25f},
        {"saveTriggerId_3_rotX", q.x},  {"saveTriggerId_3_rotY", q.y},   {"saveTriggerId_3_rotZ", q.z},
    };
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        // Checked first, so that a missing key is reported as such and not as a wrong value from
        // the -99 fallback.
        ASSERT_TRUE(world.Prefs().HasKey(key));
        EXPECT_EQ(world.Prefs().GetFloat(key, -99.0f), value);
    }
    for (const auto& e : world.Prefs().Entries()) {
        if (expected.count(e.key) == 0) {
            // For a key that was not there before, the lookup gives an empty string, so a stray
            // new key holding a value is caught here as well.
            EXPECT_EQ(before[e.key], e.value) << e.key << " left alone";
        }
    }
    EXPECT_EQ(world.Prefs().Entries().size(), before.size() + expected.size());
}

TEST_F(StatusBarTest, RemainingHealthRoundsHalvesToTheEvenNeighbour)
{
    Build("Campaign Mode");
    // Halves like these are exact in a float, so they are true ties: 37.5 goes up to 38 and 36.5
    // down to 36, both even. The last two are ordinary roundings to the nearest.
    const std::pair<float, int> cases[] = {{37.5f, 38}, {36.5f, 36}, {0.5f, 0}, {1.5f, 2}, {37.4f, 37}, {99.6f, 100}};
    for (auto [hitPoints, health] : cases) {
        SCOPED_TRACE(hitPoints);
        player->hitPoints = hitPoints;
        int enemies = -1;
        int heads = -1;
        // Starts at a value no case expects, as does the failed flag, so the checks pass only if
        // the call writes both.
        int remaining = -1;
        bool failed = true;
        bar->GetGameOverStats(enemies, heads, remaining, failed);
        EXPECT_EQ(remaining, health);
        EXPECT_FALSE(failed);
    }
}

// The slot keeps x, y and z of the facing and the restore rebuilds w as the non-negative root, so a player turned
// past 180 degrees must come back facing the same way, not mirrored.
TEST_F(StatusBarTest, ASavedSlotKeepsTheFacingPastHalfATurn)
{
    Build("Campaign Mode");
    // A yaw of 270 is y = 0.707 with w = -0.707, or equally y = -0.707 with w = 0.707. Only the
    // second form survives a w rebuilt as non-negative; y = 0.707 with w = 0.707 would face 90
    // instead.
    for (float yaw : {0.0f, 90.0f, 179.0f, 181.0f, 270.0f, 359.0f}) {
        SCOPED_TRACE(yaw);
        player->transform().SetEulerAngles({0.0f, yaw, 0.0f});
        const glm::vec3 facing = player->transform().Forward();
        bar->GetGamePercent(1);
        // Turns the player away from the saved facing, so that the restore has to bring it back;
        // 45 is none of the tested yaws.
        player->transform().SetEulerAngles({0.0f, 45.0f, 0.0f});
        ASSERT_TRUE(SaveGameSystem::Of(world).RestoreSlot(1));
        const glm::vec3 back = player->transform().Forward();
        // Close rather than equal, since rebuilding w from the stored components costs some float
        // precision.
        EXPECT_NEAR(back.x, facing.x, 1e-4f);
        EXPECT_NEAR(back.z, facing.z, 1e-4f);
    }
}

} // namespace
} // namespace dz
