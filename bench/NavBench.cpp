/*
 * Times the navigation mesh and its agents on a randomly laid out level. Box colliders are placed
 * first, Navigation::Rebuild turns them into a mesh, and destinations are then sampled from that
 * mesh, so the order level, rebuild, random point has to be kept. Layout and destinations draw
 * from the same World generator, so an added or moved draw changes what follows it. Set-up stays
 * outside the timed part, which covers a build, a rebuild of unchanged geometry, a path search or
 * a whole frame.
 */
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/Navigation.hpp"
#include "platform/physics/Collider.hpp"
#include "support/AllocationCounter.hpp"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHalfLevel = 200.0f;

// The position is the box's centre, so a box standing on the ground needs y at half its height.
// The size goes to the collider and leaves the transform's scale alone.
void AddBox(dz::World& world, const char* name, const glm::vec3& position, const glm::vec3& size, float yaw = 0.0f)
{
    dz::GameObject& o = world.CreateGameObject(name);
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
    o.AddComponent<dz::BoxCollider>().size = size;
}

// A 400 x 400 battle ground: twelve buildings on a loose grid, turned a little, and fifty crates and walls.
void BuildLevel(dz::World& world)
{
    dz::Random& rand = world.Rand();
    // One unit thick and centred at -0.5, so the walkable top lies at y = 0.
    AddBox(world, "Ground", {0.0f, -0.5f, 0.0f}, {2.0f * kHalfLevel, 1.0f, 2.0f * kHalfLevel});
    for (int i = 0; i < 12; ++i) {
        // Four columns by three rows: i = 5 gives column 1, row 1, so x is -50 and z is 0, each
        // shifted by up to 20.
        float x = -150.0f + 100.0f * static_cast<float>(i % 4) + rand.Range(-20.0f, 20.0f);
        int row = i / 4;
        float z = -130.0f + 130.0f * static_cast<float>(row) + rand.Range(-20.0f, 20.0f);
        // The draws are named because argument order is unspecified; drawn inside the constructor
        // call, the sizes could differ between compilers.
        float width = rand.Range(12.0f, 30.0f);
        float height = rand.Range(6.0f, 18.0f);
        float depth = rand.Range(12.0f, 30.0f);
        glm::vec3 size(width, height, depth);
        AddBox(world, "Building", {x, size.y * 0.5f, z}, size, rand.Range(0.0f, 90.0f));
    }
    for (int i = 0; i < 50; ++i) {
        float x = rand.Range(-190.0f, 190.0f);
        float z = rand.Range(-190.0f, 190.0f);
        glm::vec3 at(x, 0.0f, z);
        glm::vec3 size;
        if (i % 2 == 0) {
            float width = rand.Range(1.0f, 3.0f);
            float height = rand.Range(1.0f, 2.5f);
            float depth = rand.Range(1.0f, 3.0f);
            size = glm::vec3(width, height, depth);
        } else {
            size = glm::vec3(rand.Range(4.0f, 10.0f), 2.5f, 0.5f);
        }
        at.y = size.y * 0.5f;
        AddBox(world, i % 2 == 0 ? "Crate" : "Wall", at, size, rand.Range(0.0f, 180.0f));
    }
}

// A random place on the ground, clear of the buildings.
glm::vec3 RandomPoint(dz::World& world)
{
    // Needs a built mesh: the loop ends only once a sample succeeds.
    dz::Navigation& nav = dz::Navigation::Of(world);
    for (;;) {
        float x = world.Rand().Range(-195.0f, 195.0f);
        float z = world.Rand().Range(-195.0f, 195.0f);
        glm::vec3 p(x, 0.0f, z);
        // The height test rejects samples on top of things: the lowest crate is 1 high, while open
        // ground lies near 0.
        if (auto onMesh = nav.SamplePosition(p); onMesh && onMesh->y < 0.5f) {
            return *onMesh;
        }
    }
}

// Building from scratch: a fresh World each time, so the mesh kept for unchanged geometry does not count.
void BM_NavmeshBuild(benchmark::State& state)
{
    int polygons = 0;
    int tiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<dz::World>(dz::WorldOptions::Quiet());
        BuildLevel(*world);
        dz::Navigation& nav = dz::Navigation::Of(*world);
        state.ResumeTiming();
        nav.Rebuild();
        state.PauseTiming();
        polygons = nav.PolygonCount();
        tiles = nav.TileCount();
        // The World goes while the clock is stopped, so its teardown is not timed. The counts are
        // read before this, as nav refers into that World.
        world.reset();
        state.ResumeTiming();
    }
    state.counters["polygons"] = polygons;
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_NavmeshBuild)->Unit(benchmark::kMillisecond);

// A scene reload with the same level: the geometry is gathered and hashed, the mesh kept.
void BM_NavmeshRebuildUnchanged(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    BuildLevel(world);
    dz::Navigation& nav = dz::Navigation::Of(world);
    // The first build happens untimed, so the loop meets geometry that is already known.
    nav.Rebuild();
    for (auto _ : state) {
        nav.Rebuild();
    }
}
BENCHMARK(BM_NavmeshRebuildUnchanged)->Unit(benchmark::kMicrosecond);

// One path search across the level, as a walker sent somewhere new costs it.
void BM_NavPathSearch(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    BuildLevel(world);
    dz::Navigation::Of(world).Rebuild();
    dz::GameObject& o = world.CreateGameObject("Agent");
    o.transform().SetPosition({-190.0f, 0.0f, -190.0f});
    auto& agent = o.AddComponent<dz::NavMeshAgent>();
    world.Tick(kFrame);
    // Targets are drawn beforehand to keep the sampling loop out of the timing. No frame is ticked
    // while timing, so the agent does not walk between searches.
    std::vector<glm::vec3> targets;
    for (int i = 0; i < 64; ++i) {
        targets.push_back(RandomPoint(world));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(agent.SetDestination(targets[next]));
        next = (next + 1) % targets.size();
    }
}
BENCHMARK(BM_NavPathSearch)->Unit(benchmark::kMicrosecond);

// One frame of N agents walking to random places, each sent somewhere new when it arrives.
void BM_NavAgentsFrame(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    BuildLevel(world);
    dz::Navigation& nav = dz::Navigation::Of(world);
    nav.Rebuild();
    std::vector<dz::NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        dz::GameObject& o = world.CreateGameObject("Agent");
        o.transform().SetPosition(RandomPoint(world));
        auto& agent = o.AddComponent<dz::NavMeshAgent>();
        agent.stoppingDistance = 0.5f;
        agents.push_back(&agent);
    }
    world.Tick(kFrame);
    for (dz::NavMeshAgent* agent : agents) {
        agent->SetDestination(RandomPoint(world));
    }
    world.Tick(kFrame);
    long searches = 0;
    std::int64_t frames = 0;
    // Created after the set-up, so that spawning the agents and growing their vector are not
    // counted.
    dz::test::AllocationCounter counter;
    for (auto _ : state) {
        for (dz::NavMeshAgent* agent : agents) {
            // The small slack counts an agent as arrived when it halts just outside its stopping
            // distance: at 0.5 the limit is 0.51.
            if (!agent->HasPath() || agent->RemainingDistance() <= agent->stoppingDistance + 0.01f) {
                agent->SetDestination(RandomPoint(world));
                ++searches;
            }
        }
        world.Tick(kFrame);
        ++frames;
    }
    double perFrame = static_cast<double>(frames > 0 ? frames : 1);
    state.counters["searches_per_frame"] = static_cast<double>(searches) / perFrame;
    state.counters["allocs_per_frame"] = static_cast<double>(counter.Count()) / perFrame;
}
BENCHMARK(BM_NavAgentsFrame)->Arg(71)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace
