/*
 * Walks agents over navigation meshes made from box colliders and compares where they end up, how
 * fast they go and what they report. A test places ground and obstacles, adds an agent and runs
 * one frame before asking for a destination, so that the agent has started and found its place on
 * the mesh; after that it moves as frames pass. SetDestination returns true for a partial path
 * too, so PathComplete is what tells whether the target itself can be reached.
 */
#include "platform/nav/NavMeshAgent.hpp"

#include "support/NavFixture.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace dz {
namespace {

using test::FlatDistance;

class NavMeshAgentTest : public test::NavFixture {
  protected:
    static glm::vec3 Where(const NavMeshAgent& agent) { return agent.transform().Position(); }
    // Heading about y in degrees, 0 = +z, 90 = +x.
    static float Yaw(const NavMeshAgent& agent)
    {
        glm::vec3 f = agent.transform().Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

// Horizontal distance from p to a box of half sizes (hx, hz) centred at c and turned yaw degrees about y.
float DistanceToBox(const glm::vec3& p, const glm::vec3& c, float hx, float hz, float yaw)
{
    // Turns the offset into the box's own axes, so the rest is the distance to an unturned
    // rectangle. At yaw 90 a point 3 m along +x from the centre gets lx = 0 and lz = 3: it lies
    // along the box's own z axis.
    float cosine = std::cos(glm::radians(yaw));
    float sine = std::sin(glm::radians(yaw));
    glm::vec3 d = p - c;
    float lx = cosine * d.x - sine * d.z;
    float lz = sine * d.x + cosine * d.z;
    // Clamped at 0, so a point inside gives 0 and a point beside a face counts just one axis.
    // Height plays no part.
    float ox = std::max(std::fabs(lx) - hx, 0.0f);
    float oz = std::max(std::fabs(lz) - hz, 0.0f);
    return std::sqrt(ox * ox + oz * oz);
}

TEST_F(NavMeshAgentTest, WalksAroundAWallToItsDestination)
{
    // Walls between the walker and its destination, open at both ends: thin and thick, square to the
    // mesh's grid and slanted, on and off its lines.
    struct Case {
        float yaw;
        float thickness;
        float offset;
    };
    const Case cases[] = {{0.0f, 1.0f, 0.0f},  {0.0f, 0.3f, 0.13f},  {0.0f, 4.0f, 0.31f},  {17.0f, 1.0f, 0.13f},
                          {30.0f, 4.0f, 0.0f}, {45.0f, 0.3f, 0.31f}, {45.0f, 4.0f, 0.13f}, {60.0f, 1.0f, 0.31f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "yaw " << c.yaw << " thickness " << c.thickness << " offset " << c.offset);
        // A world of its own for each case, so that no wall or mesh from the case before remains.
        World level;
        GameObject& ground = level.CreateGameObject("Ground");
        ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<BoxCollider>().size = {40.0f, 1.0f, 40.0f};
        const glm::vec3 wallAt(c.offset, 1.5f, c.offset);
        GameObject& wall = level.CreateGameObject("Wall");
        wall.transform().SetPosition(wallAt);
        wall.transform().SetEulerAngles({0.0f, c.yaw, 0.0f});
        wall.AddComponent<BoxCollider>().size = {c.thickness, 3.0f, 12.0f};
        GameObject& walker = level.CreateGameObject("Walker");
        walker.transform().SetPosition({-10.0f, 0.0f, 0.0f});
        NavMeshAgent& agent = walker.AddComponent<NavMeshAgent>();
        level.Tick(kFrame);

        const glm::vec3 goal(10.0f, 0.0f, 0.0f);
        ASSERT_TRUE(agent.SetDestination(goal));
        EXPECT_TRUE(agent.HasPath());
        EXPECT_FALSE(agent.PathPending());
        EXPECT_TRUE(agent.PathComplete());
        // The straight way is 20 m. Round the end of an unturned wall, 6 m aside, it is about 2 *
        // sqrt(10 * 10 + 6 * 6) = 23.3 m.
        EXPECT_GT(agent.RemainingDistance(), 20.5f) << "the way round the wall, not through it";
        EXPECT_LT(agent.RemainingDistance(), 26.0f);

        float last = agent.RemainingDistance();
        float closest = 100.0f;
        bool facedItsWay = false;
        for (int frame = 0; frame < 60 * 10; ++frame) {
            level.Tick(kFrame);
            glm::vec3 at = Where(agent);
            closest = std::min(closest, DistanceToBox(at, wallAt, c.thickness * 0.5f, 6.0f, c.yaw));
            // Walking may only shorten the way left; the small margin is for rounding. A change to
            // a longer route or a step backwards would show here.
            ASSERT_LE(agent.RemainingDistance(), last + 1e-4f) << "frame " << frame;
            last = agent.RemainingDistance();
            ASSERT_NEAR(at.y, 0.0f, 0.15f);
            glm::vec3 v = agent.Velocity();
            // Needed once in the walk and not in each frame, because the agent turns at a limited
            // rate and can lag behind at corners. 0.99 means within about 8 degrees.
            facedItsWay = facedItsWay ||
                          (glm::length(v) > 1.0f && glm::dot(glm::normalize(v), agent.transform().Forward()) > 0.99f);
        }
        // The radius is 0.5; the mesh's half-metre grid may cost up to half of it at a corner.
        EXPECT_GT(closest, 0.2f);
        EXPECT_TRUE(facedItsWay);
        EXPECT_LT(FlatDistance(Where(agent), goal), 0.05f);
        EXPECT_NEAR(agent.RemainingDistance(), 0.0f, 0.05f);
        EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
        EXPECT_TRUE(agent.HasPath()) << "an agent that arrived keeps its path until told otherwise";
        EXPECT_LT(FlatDistance(agent.Destination(), goal), 0.05f);
    }
}

TEST_F(NavMeshAgentTest, WalksAtItsSpeedAndStandsStillWhileTimeIsStopped)
{
    Ground();
    NavMeshAgent& agent = Walker({-10.0f, 0.0f, 0.0f});
    agent.speed = 2.0f;
    // With acceleration 0 the agent has its full speed at once, so 2 s at 2 m/s take it 4 m, from
    // -10 to -6.
    agent.acceleration = 0.0f;
    Step();
    ASSERT_TRUE(agent.SetDestination({10.0f, 0.0f, 0.0f}));
    Advance(2.0);
    EXPECT_NEAR(Where(agent).x, -6.0f, 0.05f);
    EXPECT_NEAR(glm::length(agent.Velocity()), 2.0f, 1e-3f);

    // Stopped time must also take away the speed: had the agent kept its 2 m/s, the last second
    // would cover 3.5 m, not the 2 m expected from standing.
    world.SetTimeScale(0.0f);
    Advance(1.0);
    EXPECT_NEAR(Where(agent).x, -6.0f, 0.05f);

    world.SetTimeScale(1.0f);
    agent.acceleration = 4.0f;
    agent.speed = 4.0f;
    Advance(1.0);
    // Speeds up by 4 m/s each second from standing: 2 m in the first second.
    EXPECT_NEAR(Where(agent).x, -4.0f, 0.1f);
}

TEST_F(NavMeshAgentTest, TurnsTowardsItsWayAtItsAngularSpeed)
{
    Ground();
    NavMeshAgent& agent = Walker({0.0f, 0.0f, -5.0f});
    agent.angularSpeed = 90.0f;
    Step();
    ASSERT_NEAR(Yaw(agent), 0.0f, 1e-3f);
    ASSERT_TRUE(agent.SetDestination({10.0f, 0.0f, -5.0f}));
    Advance(0.5);
    EXPECT_NEAR(Yaw(agent), 45.0f, 2.0f);
    // 1.5 s at 90 degrees a second would come to 135, so this checks that the turn ends on the
    // heading of the path.
    Advance(1.0);
    EXPECT_NEAR(Yaw(agent), 90.0f, 1e-2f);
}

// Far from the origin a frame's step is known only to about 1e-4 rad; facing the way of the path, an agent on a
// long walk turns where its path bends and otherwise keeps its facing, rather than turning a little at every frame.
TEST_F(NavMeshAgentTest, FarOutItTurnsWhereItsPathBendsAndNotAtEveryFrame)
{
    Ground(300.0f);
    NavMeshAgent& agent = Walker({110.0f, 0.0f, 95.0f});
    agent.acceleration = 0.0f;
    Step();
    glm::vec3 to(20.0f, 0.0f, 30.0f);
    ASSERT_TRUE(agent.SetDestination(to));
    // Gets the first turn, from the starting heading to that of the path, out of the way before
    // turns are counted.
    Advance(2.0);
    int turns = 0;
    int frames = 0;
    glm::quat facing = agent.transform().Rotation();
    std::vector<glm::vec3> trail;
    while (FlatDistance(Where(agent), to) > 2.0f && frames < 3000) {
        Step();
        ++frames;
        glm::quat now = agent.transform().Rotation();
        turns += now != facing ? 1 : 0;
        facing = now;
        trail.push_back(Where(agent));
    }
    // The way is about 111 m, so a long walk is expected; this also makes sure that the trail
    // holds the 60 places read below.
    ASSERT_GT(frames, 600);
    EXPECT_LT(turns, frames / 20) << turns << " turns in " << frames << " frames";
    // And it faces the way it walks.
    glm::vec3 way = trail.back() - trail[trail.size() - 60];
    // The direction is taken over 59 frames, so rounding in a single position hardly affects it.
    EXPECT_NEAR(Yaw(agent), glm::degrees(std::atan2(way.x, way.z)), 0.05f);
}

TEST_F(NavMeshAgentTest, AnUnreachableTargetGivesAPartialPathToTheNearestPlace)
{
    Ground();
    // A tower whose flat top is walkable but far above what an agent can climb.
    Box("Tower", {8.0f, 1.5f, 0.0f}, {6.0f, 3.0f, 6.0f});
    NavMeshAgent& agent = Walker({-8.0f, 0.0f, 0.0f});
    Step();
    // True although the top cannot be reached: the call fails for a target off the mesh, not for
    // one that can just be approached.
    ASSERT_TRUE(agent.SetDestination({8.0f, 3.0f, 0.0f}));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_FALSE(agent.PathComplete());
    EXPECT_NEAR(agent.Destination().y, 3.0f, 0.2f) << "the destination is the tower top";

    Advance(8.0);
    glm::vec3 at = Where(agent);
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
    // The remaining distance is measured along the partial path, so it reaches 0 at the foot while
    // the destination stays 3 m up.
    EXPECT_NEAR(agent.RemainingDistance(), 0.0f, 0.05f);
    EXPECT_NEAR(at.y, 0.0f, 0.15f);
    // At the foot of the tower, facing its middle.
    EXPECT_GT(at.x, 3.5f);
    // The tower's near face is at 8 - 3 = 5, and the agent's radius keeps it some way short of
    // that.
    EXPECT_LT(at.x, 5.0f);
    EXPECT_LT(std::fabs(at.z), 1.0f);
    EXPECT_FALSE(agent.PathComplete());
}

TEST_F(NavMeshAgentTest, StopsWithinStoppingDistanceOfTheEnd)
{
    Ground();
    // One walker per lane, each with its own stopping distance.
    const float stops[] = {0.0f, 1.0f, 3.5f};
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 3; ++i) {
        agents.push_back(&Walker({-6.0f, 0.0f, -6.0f + 6.0f * static_cast<float>(i)}));
        agents.back()->stoppingDistance = stops[i];
    }
    Step();
    for (NavMeshAgent* agent : agents) {
        ASSERT_TRUE(agent->SetDestination(Where(*agent) + glm::vec3(12.0f, 0.0f, 0.0f)));
    }
    Advance(6.0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(stops[i]);
        const NavMeshAgent& agent = *agents[static_cast<std::size_t>(i)];
        EXPECT_NEAR(FlatDistance(Where(agent), agent.Destination()), stops[i], 0.05f);
        // The remaining distance still counts to the end of the path, so a halted agent reads its
        // stopping distance, for instance 3.5, and not 0.
        EXPECT_NEAR(agent.RemainingDistance(), stops[i], 0.05f);
        EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
        EXPECT_TRUE(agent.PathComplete());
    }
}

TEST_F(NavMeshAgentTest, WithAccelerationItSlowsBeforeItsStoppingPoint)
{
    Ground();
    NavMeshAgent& agent = Walker({-6.0f, 0.0f, 0.0f});
    agent.speed = 4.0f;
    agent.acceleration = 4.0f;
    agent.stoppingDistance = 1.0f;
    Step();
    ASSERT_TRUE(agent.SetDestination({6.0f, 0.0f, 0.0f}));
    float top = 0.0f;
    int checked = 0;
    for (int frame = 0; frame < 600 && agent.RemainingDistance() > agent.stoppingDistance + 1e-3f; ++frame) {
        // Taken before the step, so a frame's speed is compared with the way left when the frame
        // began. At 0.5 m to go the limit is sqrt(2 * 4 * 0.5) = 2 m/s.
        float toGo = agent.RemainingDistance() - agent.stoppingDistance;
        Step();
        float v = glm::length(agent.Velocity());
        top = std::max(top, v);
        // Never faster than what lets it stop in the way left, braking at its acceleration.
        EXPECT_LE(v, std::sqrt(2.0f * agent.acceleration * toGo) + 0.05f) << toGo << " m before the stop";
        if (toGo < 0.5f) {
            ++checked;
        }
    }
    // Reaching 4 m/s at this acceleration takes 2 m and braking another 2 m, so the 11 m to the
    // stopping point leave room for full speed.
    EXPECT_NEAR(top, 4.0f, 1e-3f) << "it reached its speed on the way";
    EXPECT_GT(checked, 3) << "several frames of braking in the last half metre";
    EXPECT_NEAR(FlatDistance(Where(agent), agent.Destination()), 1.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, IsStoppedHaltsTheWalkAndClearingItCarriesOn)
{
    Ground();
    NavMeshAgent& agent = Walker({-10.0f, 0.0f, 0.0f});
    Step();
    const glm::vec3 goal(10.0f, 0.0f, 0.0f);
    ASSERT_TRUE(agent.SetDestination(goal));
    Advance(1.0);
    agent.isStopped = true;
    // isStopped is a plain field that the agent acts on at its next step, so the resting place is
    // read after one.
    Step();
    glm::vec3 halted = Where(agent);
    float remaining = agent.RemainingDistance();
    Advance(2.0);
    EXPECT_EQ(Where(agent), halted);
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_FLOAT_EQ(agent.RemainingDistance(), remaining);

    agent.isStopped = false;
    // No new destination is given: the kept path is taken up again.
    Advance(0.5);
    EXPECT_GT(Where(agent).x, halted.x + 0.5f);
    Advance(8.0);
    EXPECT_LT(FlatDistance(Where(agent), goal), 0.05f);
}

TEST_F(NavMeshAgentTest, WarpPutsTheAgentOnTheMeshAndDropsItsPath)
{
    Ground();
    NavMeshAgent& agent = Walker({-10.0f, 0.0f, 0.0f});
    Step();
    ASSERT_TRUE(agent.SetDestination({10.0f, 0.0f, 0.0f}));
    Advance(1.0);

    // The target is 1.5 m above the ground. The checks that follow come before any step, so Warp
    // itself has to move the agent and drop its path.
    ASSERT_TRUE(agent.Warp({3.0f, 1.5f, 7.0f}));
    glm::vec3 at = Where(agent);
    EXPECT_LT(FlatDistance(at, {3.0f, 0.0f, 7.0f}), 1e-3f);
    EXPECT_NEAR(at.y, 0.0f, 0.15f) << "dropped onto the ground";
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
    Advance(1.0);
    EXPECT_EQ(Where(agent), at);

    EXPECT_FALSE(agent.Warp({100.0f, 0.0f, 100.0f}));
    EXPECT_TRUE(GetLog().Contains("NavMeshAgent on 'Walker': warp target (100.00, 0.00, 100.00) is not on the "
                                  "navigation mesh"));
    EXPECT_EQ(Where(agent), at);
    EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST_F(NavMeshAgentTest, OffTheMeshItWarnsAndTakesNoDestinationUntilWarpedOn)
{
    Ground();
    NavMeshAgent& agent = Walker({50.0f, 0.0f, 50.0f});
    Step();
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_TRUE(GetLog().Contains("NavMeshAgent on 'Walker' at (50.00, 0.00, 50.00) is not on the navigation mesh"));
    EXPECT_FALSE(agent.SetDestination({0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(agent.HasPath());
    Advance(1.0);
    EXPECT_EQ(Where(agent), glm::vec3(50.0f, 0.0f, 50.0f)) << "left where it was";

    // Warp needs no earlier place on the mesh, so it also rescues an agent that started off it.
    ASSERT_TRUE(agent.Warp({0.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    // A destination off the mesh fails cleanly and keeps the path it had.
    EXPECT_FALSE(agent.SetDestination({5.0f, 0.0f, 80.0f}));
    EXPECT_TRUE(GetLog().Contains("NavMeshAgent on 'Walker': destination (5.00, 0.00, 80.00) is not on the "
                                  "navigation mesh"));
    // This is the path to x = 5 from before; the walk that follows shows it is still the one in
    // use.
    EXPECT_TRUE(agent.PathComplete());
    Advance(3.0);
    EXPECT_LT(FlatDistance(Where(agent), {5.0f, 0.0f, 0.0f}), 0.05f);
}

TEST_F(NavMeshAgentTest, ANearbyDestinationOrStartIsSnappedOntoTheMesh)
{
    Ground();
    NavMeshAgent& agent = Walker({0.0f, 1.5f, 0.0f});
    Step();
    EXPECT_NEAR(Where(agent).y, 0.0f, 0.15f) << "a spawn a little above the ground lands on it";
    ASSERT_TRUE(agent.SetDestination({4.0f, 2.0f, 0.0f}));
    EXPECT_NEAR(agent.Destination().y, 0.0f, 0.15f);
    // Beyond the ground's edge but within the search box: the nearest point of the edge.
    ASSERT_TRUE(agent.SetDestination({15.5f, 0.0f, 0.0f}));
    // The path ends at the snapped point, and that counts as complete; partial is for a point on
    // the mesh that cannot be reached.
    EXPECT_TRUE(agent.PathComplete());
    EXPECT_LT(agent.Destination().x, 15.0f);
    EXPECT_GT(agent.Destination().x, 13.5f);
}

TEST_F(NavMeshAgentTest, DisabledItStandsStillAndKeepsNoPathAndEnabledItIsPutBackOnTheMesh)
{
    Ground();
    // Two ways of switching an agent off: its own flag, and its object's.
    NavMeshAgent& flagged = Walker({-10.0f, 0.0f, -4.0f}, "Flagged");
    NavMeshAgent& hidden = Walker({-10.0f, 0.0f, 4.0f}, "Hidden");
    // Both ways must behave alike, so the checks below are shared and the switch is the one thing
    // that differs.
    auto setOn = [&](NavMeshAgent& agent, bool on) {
        if (&agent == &flagged) {
            agent.SetEnabled(on);
        } else {
            agent.gameObject().SetActive(on);
        }
    };
    Step();
    for (NavMeshAgent* agent : {&flagged, &hidden}) {
        ASSERT_TRUE(agent->SetDestination(Where(*agent) + glm::vec3(20.0f, 0.0f, 0.0f)));
    }
    Advance(1.0);
    for (NavMeshAgent* agent : {&flagged, &hidden}) {
        SCOPED_TRACE(agent->gameObject().Name());
        setOn(*agent, false);
        glm::vec3 halted = Where(*agent);
        // Read without a step in between: switching off drops the path and the speed at once.
        EXPECT_FALSE(agent->HasPath());
        EXPECT_EQ(agent->Velocity(), glm::vec3(0.0f));
        Advance(1.0);
        EXPECT_EQ(Where(*agent), halted);
        GetLog().Clear();
        EXPECT_FALSE(agent->SetDestination({0.0f, 0.0f, 0.0f}));
        EXPECT_TRUE(GetLog().Contains("NavMeshAgent on '" + agent->gameObject().Name() +
                                      "' cannot take a destination while disabled"));

        // Moved off the ground while switched off: switched on, it stands on the ground again, and stays.
        glm::vec3 lifted = halted + glm::vec3(0.0f, 1.2f, 0.0f);
        agent->transform().SetPosition(lifted);
        setOn(*agent, true);
        // Again before any step: switching on puts the agent on the mesh below its new place at
        // once.
        EXPECT_NEAR(Where(*agent).y, 0.0f, 0.15f);
        EXPECT_FALSE(agent->HasPath());
        Advance(1.0);
        EXPECT_LT(FlatDistance(Where(*agent), lifted), 1e-3f);
    }
}

TEST_F(NavMeshAgentTest, MovedBySomeoneElseItWalksOnFromWhereItWasPut)
{
    Ground();
    NavMeshAgent& agent = Walker({-10.0f, 0.0f, 0.0f});
    Step();
    const glm::vec3 goal(10.0f, 0.0f, 0.0f);
    ASSERT_TRUE(agent.SetDestination(goal));
    Advance(1.0);
    agent.transform().SetPosition({0.0f, 0.0f, 8.0f});
    Step();
    EXPECT_GT(Where(agent).z, 7.8f) << "not pulled back to its old place";
    // From (0, 8) to the goal at (10, 0) is 12.8 m in a straight line, so a value under 13 fits a
    // path from the new place.
    EXPECT_LT(agent.RemainingDistance(), 13.0f);
    Advance(5.0);
    EXPECT_LT(FlatDistance(Where(agent), goal), 0.05f);
    EXPECT_TRUE(agent.PathComplete());
}

TEST_F(NavMeshAgentTest, ClimbsARampOntoAPlatform)
{
    Ground();
    Box("Platform", {9.0f, 1.0f, 0.0f}, {6.0f, 2.0f, 6.0f});
    // A slab tilted about z, from the ground at x = 0 up to the platform's edge at x = 6.
    GameObject& ramp = world.CreateGameObject("Ramp");
    ramp.transform().SetPosition({3.0f, 1.0f, 0.0f});
    // The slope rises 2 m over 6 m, about 18.4 degrees, and the slab's length is sqrt(6 * 6 + 2 *
    // 2) = sqrt(40), so it spans from the ground to the platform's top at y = 2.
    ramp.transform().SetEulerAngles({0.0f, 0.0f, glm::degrees(std::atan2(2.0f, 6.0f))});
    ramp.AddComponent<BoxCollider>().size = {std::sqrt(40.0f), 0.2f, 3.0f};
    NavMeshAgent& agent = Walker({-8.0f, 0.0f, 0.0f});
    Step();
    const glm::vec3 goal(9.0f, 2.0f, 0.0f);
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.PathComplete());
    float lastY = Where(agent).y;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        Step();
        float y = Where(agent).y;
        ASSERT_LT(std::fabs(y - lastY), 0.25f) << "no jump at frame " << frame;
        glm::vec3 at = Where(agent);
        // Leaves out both ends, where the slope meets the flat. The slab is 0.2 thick, so its top
        // lies about 0.1 above its middle: at x = 3 the height should be near 1.1.
        if (at.x > 1.0f && at.x < 5.5f) {
            // On the slope, whose top rises by 1 in 3: the height follows it within two height cells.
            EXPECT_NEAR(y, at.x / 3.0f + 0.1f, 0.2f) << "at x " << at.x;
        }
        lastY = y;
    }
    EXPECT_LT(FlatDistance(Where(agent), goal), 0.05f);
    EXPECT_NEAR(Where(agent).y, 2.0f, 0.15f);
}

TEST_F(NavMeshAgentTest, ADestroyedAgentLeavesTheWalkers)
{
    Ground();
    NavMeshAgent& first = Walker({-5.0f, 0.0f, 0.0f}, "First");
    NavMeshAgent& second = Walker({-5.0f, 0.0f, 3.0f}, "Second");
    Step();
    ASSERT_TRUE(first.SetDestination({5.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(second.SetDestination({5.0f, 0.0f, 3.0f}));
    Step();
    // Destroyed in the middle of its walk, so the frames after this must run without it; the
    // reference first must not be used from here on.
    world.Destroy(first.gameObject());
    Advance(4.0);
    EXPECT_LT(FlatDistance(second.transform().Position(), {5.0f, 0.0f, 3.0f}), 0.05f);
}

} // namespace
} // namespace dz
