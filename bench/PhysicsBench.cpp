#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "support/AllocationCounter.hpp"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr float kStep = 0.02f;
constexpr float kZoneScale = 100.0f; // a sphere of radius 0.5: the zone's radius is 50
constexpr float kArena = 70.0f;      // units walk in a square this far out either way: inside and outside

// A point of the arena at height y; the draws are named, as argument order is unspecified.
glm::vec3 RandomGround(dz::Random& random, float y)
{
    float x = random.Range(-kArena, kArena);
    float z = random.Range(-kArena, kArena);
    return {x, y, z};
}

// Walks in a straight line at 3 m/s and turns back at the arena's edge, every fixed step.
class Walker : public dz::Component {
  public:
    glm::vec3 velocity{0.0f};

  protected:
    void FixedUpdate() override
    {
        glm::vec3 p = transform().Position() + velocity * kStep;
        for (int axis : {0, 2}) {
            if (std::fabs(p[axis]) > kArena) {
                velocity[axis] = -velocity[axis];
                p[axis] = std::copysign(kArena, p[axis]);
            }
        }
        transform().SetPosition(p);
    }
};

// What a unit's zone detector does with the callbacks: look at the other side's tag.
class ZoneListener : public dz::Component {
  public:
    long inside = 0;
    void OnTriggerEnter(dz::Collider& other) override { inside += other.gameObject().CompareTag("DangerZone"); }
    void OnTriggerExit(dz::Collider& other) override { inside -= other.gameObject().CompareTag("DangerZone"); }
};

// Shrinks the zone a little each step, and starts it over once it is small.
class ZoneShrinker : public dz::Component {
  protected:
    void FixedUpdate() override
    {
        glm::vec3 s = transform().LocalScale();
        float next = s.x - 2.0f * kStep;
        if (next < 60.0f) {
            next = kZoneScale;
        }
        transform().SetLocalScale({next, s.y, next});
    }
};

// One frame of exactly one fixed step: N walking kinematic capsules carrying triggers, one huge shrinking
// sphere trigger, 30 box triggers.
void BM_TriggerStep(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());

    dz::GameObject& zone = world.CreateGameObject("DangerZone");
    zone.SetTag("DangerZone");
    zone.transform().SetLocalScale({kZoneScale, 1, kZoneScale});
    auto& sphere = zone.AddComponent<dz::SphereCollider>();
    sphere.isTrigger = true;
    zone.AddComponent<ZoneShrinker>();

    dz::Random& random = world.Rand();
    for (int i = 0; i < 30; ++i) {
        dz::GameObject& box = world.CreateGameObject("Trigger");
        box.transform().SetPosition(RandomGround(random, 0));
        auto& collider = box.AddComponent<dz::BoxCollider>();
        collider.size = {6, 4, 6};
        collider.isTrigger = true;
    }
    auto units = static_cast<int>(state.range(0));
    std::vector<ZoneListener*> listeners;
    for (int i = 0; i < units; ++i) {
        dz::GameObject& unit = world.CreateGameObject("Enemy");
        unit.transform().SetPosition(RandomGround(random, 0.9f));
        auto& body = unit.AddComponent<dz::Rigidbody>();
        body.isKinematic = true;
        auto& capsule = unit.AddComponent<dz::CapsuleCollider>();
        capsule.isTrigger = true;
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        float heading = random.Range(0.0f, 6.2831853f);
        unit.AddComponent<Walker>().velocity = {3.0f * std::cos(heading), 0, 3.0f * std::sin(heading)};
        listeners.push_back(&unit.AddComponent<ZoneListener>());
    }
    for (int i = 0; i < 100; ++i) {
        world.Tick(kStep);
    }

    dz::Physics& physics = dz::Physics::Of(world);
    dz::test::AllocationCounter allocations;
    std::uint64_t firstStep = physics.StepCount();
    for (auto _ : state) {
        world.Tick(kStep);
    }
    auto steps = static_cast<double>(physics.StepCount() - firstStep);
    long inside = 0;
    for (const ZoneListener* l : listeners) {
        inside += l->inside;
    }
    state.counters["overlaps"] = static_cast<double>(physics.OverlapCount());
    state.counters["in_zone"] = static_cast<double>(inside);
    state.counters["allocs_per_step"] = static_cast<double>(allocations.Count()) / (steps > 0 ? steps : 1.0);
}
BENCHMARK(BM_TriggerStep)->Arg(71)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// One ground-test ray in a level of 200 static boxes, with N enemies each carrying a trigger on a kinematic
// body and a solid body part on another.
void BM_Raycast(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    dz::Random& random = world.Rand();
    for (int i = 0; i < 200; ++i) {
        dz::GameObject& box = world.CreateGameObject("Rock");
        box.transform().SetPosition(RandomGround(random, 0));
        box.AddComponent<dz::BoxCollider>().size = {2, 2, 2};
    }
    for (int i = 0; i < state.range(0); ++i) {
        dz::GameObject& unit = world.CreateGameObject("Enemy");
        unit.transform().SetPosition(RandomGround(random, 0.9f));
        unit.AddComponent<dz::Rigidbody>().isKinematic = true;
        auto& capsule = unit.AddComponent<dz::CapsuleCollider>();
        capsule.isTrigger = true;
        dz::GameObject& chest = world.CreateGameObject("Chest", &unit);
        chest.AddComponent<dz::BoxCollider>().size = {0.4f, 0.6f, 0.3f};
    }
    world.Tick(kStep);
    dz::Physics& physics = dz::Physics::Of(world);
    dz::RaycastHit hit;
    float x = 0.0f;
    for (auto _ : state) {
        x = x > kArena ? -kArena : x + 0.37f;
        benchmark::DoNotOptimize(physics.Raycast({x, 10, 3}, {0, -1, 0}, 20.0f, dz::LayerMask::Everything(), hit));
    }
}
BENCHMARK(BM_Raycast)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace
