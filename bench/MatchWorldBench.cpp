#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/Navigation.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHalf = 190.0f;

// A random place on the open ground, as a match spawns its enemies and sends them: not inside a building, where
// an agent is off the mesh and every try at a destination would only make a warning line.
glm::vec3 GroundPoint(dz::World& world)
{
    dz::Navigation& nav = dz::Navigation::Of(world);
    for (;;) {
        float x = world.Rand().Range(-kHalf, kHalf);
        float z = world.Rand().Range(-kHalf, kHalf);
        if (auto onMesh = nav.SamplePosition({x, 0.0f, z}); onMesh && onMesh->y < 0.5f) {
            return *onMesh;
        }
    }
}

// Walks its agent to random points of the level, a new one each time it arrives.
class Wanderer : public dz::Component {
  public:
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
            agent->SetDestination(GroundPoint(GetWorld()));
        }
    }
    dz::Ref<dz::NavMeshAgent> agent_;
};

// Shrinks its object's horizontal scale each frame, as the safe zone does between stages.
class Shrinker : public dz::Component {
  public:
    void Update() override
    {
        glm::vec3 s = transform().LocalScale();
        float next = s.x > 60.0f ? s.x - Time().DeltaTime() * 2.0f : 300.0f;
        transform().SetLocalScale({next, s.y, next});
    }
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

// One frame of a match-sized world: N enemy capsules on nav agents over a 400 x 400 level, each carrying a
// trigger, inside and outside one shrinking zone trigger, plus 30 other triggers. The enemies stand and walk on
// open ground only. log_lines is the log lines a frame writes: none, as in a match.
void BM_MatchWorldFrame(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    StaticBox(world, "Ground", {0, -0.5f, 0}, {400, 1, 400}, false);
    for (int i = 0; i < 12; ++i) {
        float x = -150.0f + static_cast<float>(i % 4) * 100.0f;
        float z = -120.0f + static_cast<float>(i / 4) * 110.0f;
        StaticBox(world, "Building", {x, 5, z}, {14, 10, 12}, false);
    }
    dz::Navigation::Of(world).Rebuild();
    dz::GameObject& zone = StaticBox(world, "DangerZone", {0, 0, 0}, {1, 1, 1}, true);
    zone.transform().SetLocalScale({300, 200, 300});
    zone.AddComponent<Shrinker>();
    for (int i = 0; i < 30; ++i) {
        float x = world.Rand().Range(-kHalf, kHalf);
        float z = world.Rand().Range(-kHalf, kHalf);
        StaticBox(world, "Trigger", {x, 1, z}, {6, 3, 6}, true);
    }
    for (int i = 0; i < state.range(0); ++i) {
        dz::GameObject& enemy = world.CreateGameObject("Enemy");
        enemy.transform().SetPosition(GroundPoint(world));
        enemy.AddComponent<dz::Rigidbody>().isKinematic = true;
        auto& capsule = enemy.AddComponent<dz::CapsuleCollider>();
        capsule.isTrigger = true;
        capsule.center = {0, 1, 0};
        enemy.AddComponent<dz::NavMeshAgent>().speed = 3.5f;
        enemy.AddComponent<Wanderer>();
    }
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
BENCHMARK(BM_MatchWorldFrame)->Arg(71)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond)->Complexity();

} // namespace
