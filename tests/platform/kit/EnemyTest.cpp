/*
 * Plays out enemy behaviour in a small world with a navigation mesh: dying, hunting and hitting
 * the player, walking a patrol, and being set up for a match. Tests lay the ground and rebuild the
 * mesh before placing enemies, then advance time and compare positions, hit points and flags.
 * Damage enters through the hit zones on an enemy's body, and its outcome comes back through the
 * CombatKit callbacks, which the fixture gathers into an event list and a head shot counter.
 */
#include "platform/kit/CombatKit.hpp"
#include "platform/kit/EnemyAgent.hpp"
#include "platform/kit/EnemyAttack.hpp"
#include "platform/kit/EnemyDamage.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/kit/HitLocationDamage.hpp"
#include "platform/kit/WaypointGroup.hpp"
#include "support/NavFixture.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace dz {
namespace {

// Supplies enemies, a player and the recorders for match events and head shots. The callbacks
// capture this fixture, and SetUp installs them before a test body can create an enemy, so the
// first spawn is already caught.
class EnemyTest : public test::NavFixture {
  protected:
    // An enemy as the levels make them: agent, damage and attack on the root, hit zones two levels below.
    EnemyAgent& Enemy(const glm::vec3& at)
    {
        NavMeshAgent& nav = Walker(at, "Enemy");
        GameObject& root = nav.gameObject();
        auto& agent = root.AddComponent<EnemyAgent>();
        root.AddComponent<EnemyDamage>();
        root.AddComponent<EnemyAttack>();
        // The tests look the zones up by the paths "Body/Chest" and "Body/Head", so these names
        // and the nesting must stay as they are.
        GameObject& body = world.CreateGameObject("Body", &root);
        world.CreateGameObject("Chest", &body).AddComponent<HitLocationDamage>();
        world.CreateGameObject("Head", &body).AddComponent<HitLocationDamage>().isHead = true;
        return agent;
    }
    FirstPersonPlayer& Player(const glm::vec3& at)
    {
        GameObject& o = world.CreateGameObject("Player");
        o.transform().SetPosition(at);
        return o.AddComponent<FirstPersonPlayer>();
    }
    std::vector<KitMatchEvent> events;
    int headShots = 0;
    void SetUp() override
    {
        CombatKit& kit = CombatKit::Of(world);
        kit.matchEvent = [this](KitMatchEvent e) { events.push_back(e); };
        kit.headShotKill = [this] { ++headShots; };
    }
};

TEST_F(EnemyTest, ReportsItsStartAndOneKillAndAHeadShotOnlyForAKillingHeadHit)
{
    Ground();
    Nav().Rebuild();
    EnemyAgent& agent = Enemy({0, 0, 0});
    Step();
    EXPECT_EQ(events, (std::vector<KitMatchEvent>{KitMatchEvent::EnemySpawned}));
    // Both pointers belong to the enemy's own objects and must not be used once the corpse has
    // been removed below.
    auto* head = agent.gameObject().FindChild("Body/Head")->GetComponent<HitLocationDamage>();
    auto* chest = agent.gameObject().FindChild("Body/Chest")->GetComponent<HitLocationDamage>();
    EXPECT_FALSE(head->ApplyDamage(40.0f));
    EXPECT_EQ(headShots, 0) << "a head hit that does not kill is no head shot";
    // ApplyDamage returns true just for the hit that kills. The 40 dealt to the head and these 60
    // to the chest draw on the same hit points, and as the last hit is to the chest, no head shot
    // is counted.
    EXPECT_TRUE(chest->ApplyDamage(60.0f));
    EXPECT_FALSE(chest->ApplyDamage(60.0f)) << "the dead die once";
    EXPECT_EQ(headShots, 0);
    // One spawn and one kill: the second chest hit added no event.
    EXPECT_EQ(events.size(), 2u);
    EXPECT_FALSE(agent.Enabled());
    Advance(EnemyDamage::kCorpseSeconds + 0.1);
    // Must be checked before the next enemy is made, because that one is called "Enemy" too and
    // would be found.
    EXPECT_EQ(world.Find("Enemy"), nullptr) << "the corpse is removed";

    EnemyAgent& second = Enemy({5, 0, 5});
    Step();
    EXPECT_TRUE(second.gameObject().FindChild("Body/Head")->GetComponent<HitLocationDamage>()->ApplyDamage(150.0f));
    EXPECT_EQ(headShots, 1);
}

TEST_F(EnemyTest, AnOrderedTargetIsWalkedToAndThePlayerIsHitWithinRange)
{
    Ground(60.0f);
    Nav().Rebuild();
    EnemyAgent& agent = Enemy({-20, 0, -20});
    agent.attackRange = 4.0f;
    agent.listenRange = 6.0f;
    agent.GetComponent<EnemyAttack>()->damage = 7.0f;
    GameObject& safePoint = world.CreateGameObject("SafePoint");
    safePoint.transform().SetPosition({20, 0, -20});
    agent.target = safePoint;
    // The player starts 40 units from the safe point, far beyond both ranges, so its hit points
    // must still be 100 after the walk.
    FirstPersonPlayer& player = Player({20, 0, 20});
    Step();
    Advance(20.0);
    EXPECT_LT(test::FlatDistance(agent.transform().Position(), safePoint.transform().Position()), 2.0f);
    EXPECT_EQ(player.hitPoints, 100.0f);

    // Released from the order, it hears the player close by, hunts it and hits it once a second.
    agent.target.Reset();
    // The agent is less than 2 units from the safe point and the player now 6 from it, so more
    // than 4 units lie between them and the agent has to close in before it can hit.
    player.transform().SetPosition({20, 0, -14});
    agent.RecheckTarget();
    EXPECT_TRUE(agent.HuntingPlayer());
    Advance(5.0);
    EXPECT_LE(agent.DistanceToPlayer(), 4.0f);
    float afterFive = player.hitPoints;
    EXPECT_LT(afterFive, 100.0f);
    Advance(2.0);
    // Two seconds at one hit of 7 a second make 14. The tolerance of 7 allows one hit more or
    // less, depending on where the interval falls between hits.
    EXPECT_NEAR(afterFive - player.hitPoints, 14.0f, 7.0f);

    // A wall between them, when walls count, spoils every attack.
    auto& attack = *agent.GetComponent<EnemyAttack>();
    attack.sightBlockers = LayerMask::Of(9);
    // Placed only now, halfway between where the two actually stand. Raising the centre by 1.5,
    // half the height, stands the wall on the ground, and its 6 units of width cross the line
    // between them.
    GameObject& wall =
        Box("Wall", (agent.transform().Position() + player.transform().Position()) * 0.5f + glm::vec3(0, 1.5f, 0),
            {6, 3, 0.5f});
    wall.SetLayer(9);
    float behindWall = player.hitPoints;
    Advance(3.0);
    EXPECT_EQ(player.hitPoints, behindWall);
    world.Destroy(wall);
    // The wall must be gone before accuracy is tested, or it could be what keeps the player
    // unhurt.
    Step();
    attack.accuracy = 0.0f;
    Advance(3.0);
    EXPECT_EQ(player.hitPoints, behindWall) << "never hits at accuracy 0";
}

TEST_F(EnemyTest, APatrolWalksItsRouteInOrderAndAOnceOnlyPatrolStops)
{
    Ground(60.0f);
    Nav().Rebuild();
    GameObject& routeObject = world.CreateGameObject("Route");
    auto& route = routeObject.AddComponent<WaypointGroup>();
    const glm::vec3 corners[] = {{15, 0, 0}, {15, 0, 15}, {0, 0, 15}};
    for (const glm::vec3& c : corners) {
        world.CreateGameObject("Waypoint", &routeObject).transform().SetPosition(c);
    }
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "walk on patrol" : "patrol once");
        EnemyAgent& agent = Enemy({0, 0, 0});
        // The flags after the route are walk on patrol, stand watch, hunt player and patrol once,
        // so each pass turns on exactly one way of patrolling.
        agent.PrepareForCampaign(&route, loop, false, false, !loop, 100.0f, 1.0f, "Guard", false);
        agent.listenRange = 0.0f;
        std::vector<int> visits;
        for (int frame = 0; frame < 60 * 40; ++frame) {
            Step();
            for (int i = 0; i < 3; ++i) {
                // The extra 0.1 counts a corner even if the agent turns to the next as soon as it
                // is within its pick distance. Comparing with the last visit keeps many frames
                // near one corner, or a stop there, from counting more than once.
                if (test::FlatDistance(agent.transform().Position(), corners[i]) < agent.waypointPickDistance + 0.1f &&
                    (visits.empty() || visits.back() != i)) {
                    visits.push_back(i);
                }
            }
        }
        // Has to be an ASSERT, since the next line takes the first three entries and would run
        // past the end of a shorter list.
        ASSERT_GE(visits.size(), 3u);
        EXPECT_EQ((std::vector<int>(visits.begin(), visits.begin() + 3)), (std::vector<int>{0, 1, 2}));
        if (loop) {
            EXPECT_GT(visits.size(), 3u) << "round again";
        } else {
            EXPECT_EQ(visits.size(), 3u) << "once round, then it stays";
        }
        // Removes this guard before the next pass, which reuses the route with a new enemy from
        // the same start.
        world.Destroy(agent.gameObject());
        Step();
    }
}

TEST_F(EnemyTest, ThePreparationStepsSetWhatTheMatchExpects)
{
    Ground();
    Nav().Rebuild();
    EnemyAgent& br = Enemy({0, 0, 0});
    // All four flags are turned on and the agent disabled first, so the checks below can pass only
    // if the preparation resets them.
    br.walkOnPatrol = br.huntPlayer = br.patrolOnce = br.standWatch = true;
    br.SetEnabled(false);
    br.PrepareForBattleRoyale();
    EXPECT_FALSE(br.walkOnPatrol || br.huntPlayer || br.patrolOnce || br.standWatch);
    EXPECT_EQ(br.faction, 3);
    EXPECT_EQ(br.waypointPickDistance, 2.5f);
    EXPECT_EQ(br.voiceVolume, 0.7f);
    EXPECT_EQ(br.jokeActivationCount, 15);
    EXPECT_EQ(br.GetComponent<EnemyDamage>()->hitPoints, 100.0f);
    EXPECT_EQ(br.GetComponent<EnemyAttack>()->damage, 7.0f);
    EXPECT_TRUE(br.Enabled());

    EnemyAgent& campaign = Enemy({3, 0, 3});
    // True in the first and third flags must come out as walkOnPatrol and huntPlayer. Hit points
    // of 55 and damage of 4 differ from the 100 and 7 of the battle royale setup, so a mix-up of
    // the two would show.
    campaign.PrepareForCampaign(nullptr, true, false, true, false, 55.0f, 4.0f, "Guard", true);
    EXPECT_TRUE(campaign.walkOnPatrol && campaign.huntPlayer);
    EXPECT_FALSE(campaign.standWatch || campaign.patrolOnce);
    EXPECT_EQ(campaign.GetComponent<EnemyDamage>()->hitPoints, 55.0f);
    EXPECT_EQ(campaign.GetComponent<EnemyAttack>()->damage, 4.0f);
}

} // namespace
} // namespace dz
