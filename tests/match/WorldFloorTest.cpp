/*
 * Puts a player or enemies just above and just below the limit of the world and checks what a
 * WorldFloor does about it. The limit is the floor height less the default depth, 10 - 50 = -40,
 * so the tests use -39 and -41. A fallen player logs one death and gets the game over after a
 * delay, while a fallen enemy is removed without a death or a kill. SetUp wires the HUD to its UI
 * and player before the first Step, so they are in place when the components first run.
 */
#include "match/WorldFloor.hpp"

#include "hud/UIController.hpp"
#include "match/StatusBar.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/kit/CombatKit.hpp"
#include "platform/kit/EnemyDamage.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/ui/Canvas.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>

namespace dz {
namespace {

// A floor at y = 10 with the default depth, so out of the world is below -40; the status HUD with its
// gameplay UI, and the first-person player it watches. Kill reports from the kit are counted.
class WorldFloorTest : public test::WorldFixture {
  protected:
    void SetUp() override
    {
        floor = &world.CreateGameObject("Ground").AddComponent<WorldFloor>();
        floor->floorHeight = 10.0f;
        // The HUD is a canvas, so the game-over view hides it and its frame steps stop, as in the levels.
        GameObject& hud = world.CreateGameObject("StatusBar");
        hud.AddComponent<Canvas>();
        GameObject& views = world.CreateGameObject("UIController");
        // The player test counts this state's name in the timeline's anim lines to see how often
        // the game over opened.
        views.AddComponent<Animator>().AddState("GameOverOpen");
        gameplayUI = &views.AddComponent<UIController>();
        status = &hud.AddComponent<StatusBar>();
        status->uIController = *gameplayUI;
        player = &world.CreateGameObject("Player").AddComponent<FirstPersonPlayer>();
        status->Player = *player;
        // The comparison adds 1 for a kill and 0 for other match events.
        CombatKit::Of(world).matchEvent = [this](KitMatchEvent e) { kills += e == KitMatchEvent::EnemyKilled; };
        Step();
    }

    EnemyDamage& Enemy(const char* name, float y)
    {
        GameObject& o = world.CreateGameObject(name);
        o.transform().SetPosition({5.0f, y, 5.0f});
        return o.AddComponent<EnemyDamage>();
    }

    WorldFloor* floor = nullptr;
    UIController* gameplayUI = nullptr;
    StatusBar* status = nullptr;
    FirstPersonPlayer* player = nullptr;
    int kills = 0;
};

TEST_F(WorldFloorTest, APlayerOutOfTheWorldDiesWithTheGameOverTwoSecondsLater)
{
    player->transform().SetPosition({0.0f, -39.0f, 0.0f});
    Advance(1.0);
    EXPECT_EQ(GetLog().Count("death"), 0u) << "49 below the floor is still in the world";

    player->transform().SetPosition({0.0f, -41.0f, 0.0f});
    Step();
    const double fellAt = Now();
    EXPECT_EQ(GetLog().Count("death"), 1u);
    Advance(1.9);
    EXPECT_FALSE(gameplayUI->isOpen) << "the player keeps its hit points until the game over";
    EXPECT_GT(player->hitPoints, 0.0f);
    ASSERT_TRUE(AdvanceUntil([&] { return gameplayUI->isOpen; }, 0.5));
    // The fall and the game over are both noticed on frames, so the two seconds may be off by
    // about one frame.
    EXPECT_NEAR(Now() - fellAt, 2.0, 1.5 * frameSeconds);
    EXPECT_TRUE(status->GameFailed);
    EXPECT_TRUE(player->IsDead()) << "the end panel shows no health left";

    Advance(3.0);
    EXPECT_EQ(GetLog().Count("death"), 1u) << "one death, however long it stays down there";
    // Openings are counted, not just looked for, so a game over opened again during the extra
    // three seconds would fail the test.
    std::size_t opened = 0;
    for (const std::string& line : Events("anim")) {
        opened += line.find(R"("state":"GameOverOpen")") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(opened, 1u);
}

TEST_F(WorldFloorTest, AnEnemyOutOfTheWorldIsRemovedWithoutCountingAsAKill)
{
    // A Ref turns false once its object is destroyed, so it can still be asked after the removal,
    // when a plain reference would dangle.
    Ref<GameObject> fallen(Enemy("Enemy 1", -41.0f).gameObject());
    Ref<GameObject> low(Enemy("Enemy 2", -39.0f).gameObject());
    // Enemies are checked at intervals, not on each frame; the extra 0.05 s makes sure one whole
    // interval has passed.
    Advance(WorldFloor::kEnemyCheckSeconds + 0.05);
    EXPECT_FALSE(fallen) << "removed";
    EXPECT_TRUE(low) << "still in the world";
    // Two separate counts must stay at zero: the kit's own kill reports and the HUD's tally.
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(status->killedEnemy, 0);
    EXPECT_EQ(GetLog().Count("death"), 0u);
    EXPECT_FALSE(gameplayUI->isOpen);
}

} // namespace
} // namespace dz
