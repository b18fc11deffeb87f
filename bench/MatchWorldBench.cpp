#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/Navigation.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// One tile of the level: 400 x 400 m, of which units use the middle 380 x 380.
constexpr float kTile = 400.0f;
constexpr float kHalf = 190.0f;

// The middle of tile (tx, tz) of a level of tiles x tiles tiles.
glm::vec3 TileOrigin(int tiles, int tx, int tz)
{
    float first = -0.5f * static_cast<float>(tiles - 1);
    return {kTile * (first + static_cast<float>(tx)), 0.0f, kTile * (first + static_cast<float>(tz))};
}

// A random place on the open ground of a tile, as a match spawns its enemies and sends them: not inside a
// building, where an agent is off the mesh and every try at a destination would only make a warning line.
glm::vec3 GroundPoint(dz::World& world, const glm::vec3& tile)
{
    dz::Navigation& nav = dz::Navigation::Of(world);
    for (;;) {
        float x = tile.x + world.Rand().Range(-kHalf, kHalf);
        float z = tile.z + world.Rand().Range(-kHalf, kHalf);
        if (auto onMesh = nav.SamplePosition({x, 0.0f, z}); onMesh && onMesh->y < 0.5f) {
            return *onMesh;
        }
    }
}

// Walks its agent to random points of the level, a new one each time it arrives.
class Wanderer : public dz::Component {
  public:
    explicit Wanderer(const glm::vec3& tile) : tile_(tile) {}
    void Start() override
    {
        agent_ = GetComponent<dz::NavMeshAgent>();
        Pick();
    }
    void Update() override
    {
        dz::NavMeshAgent* agent = agent_.Get();
        if (agent != nullptr && (!agent->HasPath() || agent->RemainingDistance() < 1.0f)) {
            Pick();
        }
    }

  private:
    void Pick()
    {
        if (dz::NavMeshAgent* agent = agent_.Get()) {
            agent->SetDestination(GroundPoint(GetWorld(), tile_));
        }
    }
    glm::vec3 tile_;
    dz::Ref<dz::NavMeshAgent> agent_;
};

// Shrinks its object's horizontal scale each frame, as the safe zone does between stages.
// From 300 m across to 60 m for a level of one tile, as wide again for each tile more.
class Shrinker : public dz::Component {
  public:
    explicit Shrinker(float tiles) : tiles_(tiles) {}
    void Update() override
    {
        glm::vec3 s = transform().LocalScale();
        float next = s.x > 60.0f * tiles_ ? s.x - Time().DeltaTime() * 2.0f * tiles_ : 300.0f * tiles_;
        transform().SetLocalScale({next, s.y, next});
    }

  private:
    float tiles_;
};

dz::GameObject& StaticBox(dz::World& world, const char* name, glm::vec3 at, glm::vec3 size, bool trigger)
{
    dz::GameObject& o = world.CreateGameObject(name);
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<dz::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return o;
}

// A match-sized world: tiles x tiles copies side by side of a 400 x 400 level with 12 buildings and 30
// triggers, under one shrinking zone trigger, each walked by its share of N enemy capsules on nav agents, each carrying
// a trigger. The enemies stand and walk on the open ground of their tile only.
void BuildMatchWorld(dz::World& world, int enemies, int tiles)
{
    float extent = kTile * static_cast<float>(tiles);
    StaticBox(world, "Ground", {0, -0.5f, 0}, {extent, 1, extent}, false);
    std::vector<glm::vec3> origins;
    for (int tx = 0; tx < tiles; ++tx) {
        for (int tz = 0; tz < tiles; ++tz) {
            origins.push_back(TileOrigin(tiles, tx, tz));
            for (int i = 0; i < 12; ++i) {
                float x = -150.0f + static_cast<float>(i % 4) * 100.0f;
                float z = -120.0f + static_cast<float>(i / 4) * 110.0f;
                StaticBox(world, "Building", origins.back() + glm::vec3(x, 5, z), {14, 10, 12}, false);
            }
        }
    }
    dz::Navigation::Of(world).Rebuild();
    // One zone over the whole level, as a match has: it is decided with every unit that stands still.
    float across = static_cast<float>(tiles);
    dz::GameObject& zone = StaticBox(world, "DangerZone", {0, 0, 0}, {1, 1, 1}, true);
    zone.transform().SetLocalScale({300 * across, 200, 300 * across});
    zone.AddComponent<Shrinker>(across);
    for (const glm::vec3& origin : origins) {
        for (int i = 0; i < 30; ++i) {
            float x = world.Rand().Range(-kHalf, kHalf);
            float z = world.Rand().Range(-kHalf, kHalf);
            StaticBox(world, "Trigger", origin + glm::vec3(x, 1, z), {6, 3, 6}, true);
        }
    }
    for (int i = 0; i < enemies; ++i) {
        const glm::vec3& tile = origins[static_cast<std::size_t>(i) % origins.size()];
        dz::GameObject& enemy = world.CreateGameObject("Enemy");
        enemy.transform().SetPosition(GroundPoint(world, tile));
        enemy.AddComponent<dz::Rigidbody>().isKinematic = true;
        auto& capsule = enemy.AddComponent<dz::CapsuleCollider>();
        capsule.isTrigger = true;
        capsule.center = {0, 1, 0};
        enemy.AddComponent<dz::NavMeshAgent>().speed = 3.5f;
        enemy.AddComponent<Wanderer>(tile);
    }
}

// Steps a built world past its start, then times its frames. log_lines is the log lines a frame writes: none,
// as in a match.
void TimeFrames(benchmark::State& state, dz::World& world)
{
    for (int i = 0; i < 120; ++i) {
        world.Tick(kFrame);
    }
    std::uint64_t logged = world.GetLog().Written();
    for (auto _ : state) {
        world.Tick(kFrame);
    }
    state.counters["log_lines"] = benchmark::Counter(static_cast<double>(world.GetLog().Written() - logged) /
                                                     static_cast<double>(state.iterations()));
    state.SetComplexityN(state.range(0));
}

// One frame of a match in one 400 x 400 level: more enemies make a denser crowd, so besides the work each
// enemy brings, the pairs of enemies near enough to be looked at grow with the square of their number.
void BM_MatchWorldFrame(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    BuildMatchWorld(world, static_cast<int>(state.range(0)), 1);
    TimeFrames(state, world);
}
BENCHMARK(BM_MatchWorldFrame)->Arg(71)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond)->Complexity();

// Four copies of BM_MatchWorldFrame/500 in one World: 2000 enemies in crowds as thick as 500 in one level.
// Against four times BM_MatchWorldFrame/500 it shows how the frame's cost per enemy grows with the number of
// enemies alone, the crowd's density aside.
void BM_MatchWorldFrameSameDensity(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    BuildMatchWorld(world, static_cast<int>(state.range(0)), 2);
    TimeFrames(state, world);
}
BENCHMARK(BM_MatchWorldFrameSameDensity)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace
