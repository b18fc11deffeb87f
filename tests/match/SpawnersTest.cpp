/*
 * Checks when, where and from which template the spawners create objects, for battle royale,
 * campaign groups and pickups, and also the stop-and-go switching of an enemy's navigation.
 * Templates are small factory functions handed to the spawners, so a created object can be
 * recognised by its name. Most timing is read from the "spawn" lines of the world's timeline and
 * compared with game time taken just before the spawner starts. Tests set the components' fields,
 * run a step, start the spawner and then advance the clock past the last expected spawn.
 */
#include "match/EnemySpawner.hpp"
#include "match/EnemySpawnerForBattleRoyale.hpp"
#include "match/EnemySpawnersController.hpp"
#include "match/MyNPCController.hpp"
#include "match/SpawnersForPickups.hpp"
#include "platform/kit/EnemyAgent.hpp"
#include "platform/kit/EnemyAttack.hpp"
#include "platform/kit/EnemyDamage.hpp"
#include "platform/kit/WaypointGroup.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace dz {
namespace {

class SpawnersTest : public test::WorldFixture {
  protected:
    Prefab EnemyTemplate(const char* kind)
    {
        // Builds a new object with the agent, damage and attack components on each call. The
        // lambda keeps just the pointer, so the name must outlive the template; string literals
        // do.
        return [kind](World& w) -> GameObject& {
            GameObject& o = w.CreateGameObject(kind);
            o.AddComponent<EnemyAgent>();
            o.AddComponent<EnemyDamage>();
            o.AddComponent<EnemyAttack>();
            return o;
        };
    }
    Prefab Marker(std::string name)
    {
        // Captures its own copy of the name, so callers may pass a string built on the spot, such
        // as "Pickup" followed by an index.
        return [name](World& w) -> GameObject& { return w.CreateGameObject(name); };
    }
    // Game time of the first spawn line of an object of that name, from the timeline; -1 for none.
    double SpawnTime(const std::string& name)
    {
        for (const std::string& line : Events("spawn")) {
            // The closing quote is part of the search, so looking for "Pickup1" does not match an
            // object called "Pickup10".
            if (line.find("\"obj\":\"" + name + "\"") != std::string::npos) {
                // The time sits between the fifth character and the first comma of the line, so
                // this parsing depends on the timeline writing the time first.
                return std::stod(line.substr(5, line.find(',') - 5));
            }
        }
        return -1.0;
    }
};

TEST_F(SpawnersTest, BattleRoyaleSpawnsOneEnemyPerPointNamedInOrder)
{
    GameObject& o = world.CreateGameObject("EnemySpawner");
    auto& spawner = o.AddComponent<EnemySpawnerForBattleRoyale>();
    spawner.enemy = {EnemyTemplate("Soldier")};
    // Equal bounds take the chance out of the pause, so the spawn times below can be checked
    // exactly.
    spawner.minTime = spawner.maxTime = 4.0f;
    GameObject& parent = world.CreateGameObject("Points");
    // The offset parent tells the two kinds of position apart: point 1 lies at (101, 0, 105) in
    // the world but at (1, 0, 5) locally, and the second is expected.
    parent.transform().SetPosition({100, 0, 100});
    for (int i = 0; i < 3; ++i) {
        GameObject& p = world.CreateGameObject("Point" + std::to_string(i), &parent);
        p.transform().SetLocalPosition({static_cast<float>(i), 0, 5});
        spawner.points.emplace_back(p);
    }
    Step();
    // Taken right before the start call, so the times below count from the landing and not from
    // the start of the world.
    double landing = Now();
    spawner.InitBattleRoyaleEnemiesSpawner();
    Advance(20.0);
    // The enemies are renamed after they are made; read their placements and the spawner's count.
    EXPECT_EQ(spawner.count, 3);
    for (int i = 1; i <= 3; ++i) {
        GameObject* enemy = world.Find("Enemy " + std::to_string(i));
        ASSERT_NE(enemy, nullptr) << i;
        // A moved parent does not move the spawn: the point's local position is used as a world position.
        EXPECT_EQ(enemy->transform().Position(), glm::vec3(static_cast<float>(i - 1), 0, 5));
        EXPECT_EQ(enemy->GetComponent<EnemyAgent>()->faction, 3);
    }
    std::vector<double> times;
    for (const std::string& line : Events("spawn")) {
        if (line.find("\"obj\":\"Soldier\"") != std::string::npos) {
            times.push_back(std::stod(line.substr(5, line.find(',') - 5)) - landing);
        }
    }
    ASSERT_EQ(times.size(), 3u);
    // Each pause is one frame plus 4 s.
    EXPECT_NEAR(times[0], 5.0, 0.02);
    // From the first spawn at 5 s, the second comes 4 s and one frame later and the third 8 s and
    // two frames later. The tolerance widens a little as frame rounding adds up.
    EXPECT_NEAR(times[1], 9.0 + frameSeconds, 0.03);
    EXPECT_NEAR(times[2], 13.0 + 2 * frameSeconds, 0.04);
}

TEST_F(SpawnersTest, BattleRoyalePausesSpreadOverTheirWholeRange)
{
    GameObject& o = world.CreateGameObject("EnemySpawner");
    auto& spawner = o.AddComponent<EnemySpawnerForBattleRoyale>();
    spawner.enemy = {Marker("Soldier")};
    spawner.minTime = 2.0f;
    spawner.maxTime = 6.0f;
    for (int i = 0; i < 40; ++i) {
        spawner.points.emplace_back(world.CreateGameObject("Point"));
    }
    Step();
    spawner.InitBattleRoyaleEnemiesSpawner();
    // Forty pauses at the longest draw of 6 s come to 240 s; 6.5 s each leaves room for the extra
    // frame per pause, so the last spawn falls inside the run.
    Advance(5.0 + 40 * 6.5);
    std::vector<double> times;
    for (const std::string& line : Events("spawn")) {
        if (line.find("\"obj\":\"Soldier\"") != std::string::npos) {
            times.push_back(std::stod(line.substr(5, line.find(',') - 5)));
        }
    }
    ASSERT_EQ(times.size(), 40u);
    // Both start beyond the possible pauses, so the first measured pause replaces them.
    double shortest = 1e9;
    double longest = 0.0;
    for (std::size_t i = 1; i < times.size(); ++i) {
        double pause = times[i] - times[i - 1] - frameSeconds; // a frame passes before each pause
        EXPECT_GE(pause, 2.0 - 0.02);
        EXPECT_LE(pause, 6.0 + 0.02);
        shortest = std::min(shortest, pause);
        longest = std::max(longest, pause);
    }
    // Forty spawns give 39 pauses. With uniform draws from 2 to 6 s, the chance that none falls
    // below 3 s is 0.75 to the 39th power, roughly 1 in 75,000, and the same holds for none above
    // 5 s.
    EXPECT_LT(shortest, 3.0) << "drawn from the whole range";
    EXPECT_GT(longest, 5.0);
}

TEST_F(SpawnersTest, ACampaignEnemyTakesItsSpawnersHitPointsAndDamage)
{
    GameObject& point = world.CreateGameObject("Spawner");
    point.transform().SetPosition({3, 0, 4});
    auto& spawner = point.AddComponent<EnemySpawner>();
    spawner.enemy = EnemyTemplate("Soldier");
    spawner.hitPoints = 42.0f;
    spawner.damage = 7.5f;
    Step();
    // Called directly without a group controller, so the returned enemy shows what the spawner
    // itself sets: hit points, damage and the position of its own object.
    GameObject* enemy = spawner.InstanitateEnemy();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->GetComponent<EnemyDamage>()->hitPoints, 42.0f);
    EXPECT_EQ(enemy->GetComponent<EnemyAttack>()->damage, 7.5f);
    EXPECT_EQ(enemy->transform().Position(), glm::vec3(3, 0, 4));
}

TEST_F(SpawnersTest, BattleRoyaleWithoutPointsOrTemplatesCreatesNothing)
{
    GameObject& o = world.CreateGameObject("EnemySpawner");
    auto& noPoints = o.AddComponent<EnemySpawnerForBattleRoyale>();
    noPoints.enemy = {EnemyTemplate("Soldier")};
    GameObject& o2 = world.CreateGameObject("EmptySpawner");
    auto& noTemplates = o2.AddComponent<EnemySpawnerForBattleRoyale>();
    for (int i = 0; i < 3; ++i) {
        // This spawner has points but no template, the reverse of the first, so each missing half
        // is tried alone.
        noTemplates.points.emplace_back(world.CreateGameObject("Point"));
    }
    Step();
    noPoints.InitBattleRoyaleEnemiesSpawner();
    noTemplates.InitBattleRoyaleEnemiesSpawner();
    Advance(30.0);
    EXPECT_EQ(noPoints.count + noTemplates.count, 0);
    // A zero count alone could also mean a sequence still waiting; no live sequence shows that
    // both have finished.
    EXPECT_EQ(world.GetScheduler().LiveSequences(), 0u) << "both ended";
    EXPECT_EQ(GetLog().Count("Battle royale spawner has no enemy templates"), 1u);
    EXPECT_EQ(noTemplates.points.size(), 3u) << "its points still count for the HUD";
}

TEST_F(SpawnersTest, CampaignGroupSpawnsItsPointsAPauseApartAndDropsAPatrolWithoutRoute)
{
    GameObject& group = world.CreateGameObject("Group");
    auto& controller = group.AddComponent<EnemySpawnersController>();
    // With 3 s between spawners, First is due at 0 s, Broken at 3 s and Second at 6 s.
    controller.timeOffset = 3.0f;
    GameObject& route = world.CreateGameObject("Route");
    auto& waypoints = route.AddComponent<WaypointGroup>();
    const char* names[] = {"First", "Broken", "Second"};
    for (int i = 0; i < 3; ++i) {
        GameObject& point = world.CreateGameObject(std::string("Spawner") + names[i], &group);
        point.transform().SetPosition({static_cast<float>(i * 10), 0, 0});
        auto& s = point.AddComponent<EnemySpawner>();
        s.enemy = Marker(names[i]);
        s.walkOnPatrol = true;
        s.hitPoints = 42.0f;
        // All three patrol, but the middle one gets no route, so the test shows that the group
        // carries on after a spawner it has to drop.
        if (i != 1) {
            s.waypoints = waypoints;
        }
        controller.spawners.emplace_back(s);
    }
    Step();
    double start = Now();
    controller.InitEnemies();
    Advance(10.0);
    EXPECT_NEAR(SpawnTime("First") - start, 0.0, 1e-3);
    EXPECT_EQ(SpawnTime("Broken"), -1.0);
    EXPECT_NEAR(SpawnTime("Second") - start, 6.0, 0.02) << "the broken spawner still takes its pause";
    EXPECT_EQ(GetLog().Count("Enemy Type is patrolling so you should assign Waypoints group."), 1u);
    // The spawner object itself is gone too, not just its enemy.
    EXPECT_EQ(world.Find("SpawnerBroken"), nullptr);
    EXPECT_EQ(world.Find("Second")->transform().Position(), glm::vec3(20, 0, 0));
}

TEST_F(SpawnersTest, StopAndGoSwitchesTheNavigationOffAndOn)
{
    GameObject& enemy = world.CreateGameObject("Enemy");
    auto& nav = enemy.AddComponent<NavMeshAgent>();
    auto& npc = enemy.AddComponent<MyNPCController>();
    // Fixed at 2 s, navigation flips at 2, 4 and 6 s. The checks fall at 1.95, 2.05, 4.05 and 6.05
    // s, just around the first flip and just after the next two.
    npc.minOffset = npc.maxOffset = 2.0f;
    Step();
    Advance(1.95);
    EXPECT_TRUE(nav.Enabled());
    Advance(0.1);
    EXPECT_FALSE(nav.Enabled());
    Advance(2.0);
    EXPECT_TRUE(nav.Enabled());
    Advance(2.0);
    EXPECT_FALSE(nav.Enabled());
}

TEST_F(SpawnersTest, PickupsComeOnePerPointEachFromAnUnusedTemplate)
{
    struct Case {
        int templates;
        int points;
        int placed;
    };
    // The cases are as many templates as points, templates left over, and points left over. In the
    // last one, two templates for four points place two pickups and the other points stay empty.
    for (Case c : {Case{3, 3, 3}, Case{5, 2, 2}, Case{2, 4, 2}}) {
        SCOPED_TRACE(::testing::Message() << c.templates << " templates, " << c.points << " points");
        GameObject& o = world.CreateGameObject("Spawner");
        // Kept inactive while its lists are filled, so that the spawner starts only when switched
        // on and its first interval can be timed from there.
        o.SetActive(false);
        auto& spawner = o.AddComponent<SpawnersForPickups>();
        spawner.spawnTime = 10.0f;
        for (int t = 0; t < c.templates; ++t) {
            spawner.pickups.push_back(Marker("Pickup" + std::to_string(t)));
        }
        for (int p = 0; p < c.points; ++p) {
            GameObject& point = world.CreateGameObject("Point");
            point.transform().SetPosition({static_cast<float>(p), 1.5f, -2.0f});
            spawner.spawnPoints.emplace_back(point);
        }
        Step();
        o.SetActive(true);
        Step();
        double on = Now();
        Advance(9.9);
        // SpawnTime gives -1 for a name that was not spawned, so a sum of -2 means that neither
        // has appeared.
        EXPECT_EQ(SpawnTime("Pickup0") + SpawnTime("Pickup1"), -2.0) << "nothing before the first interval";
        // Runs past one interval for each point, even where templates run out, so a pickup too
        // many would show up. With four points the clock reaches 54.9 s, although the last pickup
        // is due at 20 s.
        Advance(10.0 * c.points + 5.0);
        std::set<std::string> names;
        std::vector<double> times;
        for (const std::string& line : Events("spawn")) {
            std::size_t at = line.find("\"obj\":\"Pickup");
            if (at != std::string::npos) {
                // Seven characters take the position past the key, the colon and the opening quote
                // to the name, which ends at the next quote.
                std::string name = line.substr(at + 7, line.find('"', at + 7) - at - 7);
                // Each pickup stands on its own point, in the order of the points.
                GameObject* placed = world.Find(name);
                ASSERT_NE(placed, nullptr) << name;
                // The size is read before this pickup's time is added, so it equals the pickup's
                // index and thus the x of the point it belongs to.
                EXPECT_EQ(placed->transform().Position(), glm::vec3(static_cast<float>(times.size()), 1.5f, -2.0f))
                    << name;
                names.insert(name);
                times.push_back(std::stod(line.substr(5, line.find(',') - 5)) - on);
            }
        }
        EXPECT_EQ(static_cast<int>(times.size()), c.placed);
        EXPECT_EQ(static_cast<int>(names.size()), c.placed) << "never the same template twice";
        for (std::size_t i = 0; i < times.size(); ++i) {
            EXPECT_NEAR(times[i], 10.0 * static_cast<double>(i + 1), 0.05);
        }
        EXPECT_EQ(GetLog().Count("Pickup spawner Spawner has more spawn points than pickups"),
                  c.points > c.templates ? 1u : 0u);
        // The cases share one world and reuse the names, so the spawner, its pickups, the log and
        // the timeline are cleared; otherwise the next case would count or find this one's
        // objects.
        world.Destroy(o);
        for (const std::string& name : names) {
            world.Destroy(*world.Find(name));
        }
        GetLog().Clear();
        world.GetTimeline().ClearLines();
        Step();
    }
}

TEST_F(SpawnersTest, TwoSpawnersWithTheSameTemplatesChooseIndependently)
{
    std::vector<SpawnersForPickups*> spawners;
    for (const char* name : {"SpawnerA", "SpawnerB"}) {
        GameObject& o = world.CreateGameObject(name);
        auto& spawner = o.AddComponent<SpawnersForPickups>();
        spawner.spawnTime = 1.0f;
        for (int t = 0; t < 3; ++t) {
            // The spawner's name goes in front, so that spawn lines of the two can be told apart
            // although both have three templates.
            spawner.pickups.push_back(Marker(std::string(name) + "Pickup" + std::to_string(t)));
        }
        for (int p = 0; p < 3; ++p) {
            spawner.spawnPoints.emplace_back(world.CreateGameObject("Point"));
        }
        spawners.push_back(&spawner);
    }
    // Three pickups at 1 s intervals are done within 5 s for both spawners.
    Advance(5.0);
    // Each used every one of its templates once, whatever the other drew.
    for (SpawnersForPickups* spawner : spawners) {
        // One entry per template, set to 1 once that template has been used.
        EXPECT_EQ(spawner->spawnCheck, (std::vector<int>{1, 1, 1}));
    }
    for (const char* name : {"SpawnerA", "SpawnerB"}) {
        for (int t = 0; t < 3; ++t) {
            EXPECT_GE(SpawnTime(std::string(name) + "Pickup" + std::to_string(t)), 0.0);
        }
    }
}

} // namespace
} // namespace dz
