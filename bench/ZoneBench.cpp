#include "match/AreaDetection.hpp"
#include "match/myGameManager.hpp"
#include "platform/core/World.hpp"
#include "platform/kit/EnemyAgent.hpp"
#include "platform/kit/EnemyDamage.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/kit/HitLocationDamage.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/Navigation.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "support/AllocationCounter.hpp"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHalfGround = 200.0f;
// Stage 1 takes the zone past the outer ring during the warm-up; stage 2 then shrinks it so slowly that the
// rings stay where they are for the whole run.
constexpr float kZoneAfterWarmUp = 90.0f;
constexpr float kSlowShrink = 0.001f;

dz::GameObject& TriggerBox(dz::World& world, const char* name, const char* tag, const glm::vec3& at,
                           const glm::vec3& size)
{
    dz::GameObject& o = world.CreateGameObject(name);
    o.SetTag(tag);
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<dz::BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return o;
}

void MakeKinematic(dz::GameObject& o)
{
    auto& body = o.AddComponent<dz::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
}

// An enemy as the levels make them, standing at angle and distance from the safe point: agent, navigation,
// damage and a kinematic body on the root, the zone's detection on its hit zone two levels below.
void AddEnemy(dz::World& world, float angle, float distance, float speed)
{
    dz::GameObject& root = world.CreateGameObject("Enemy");
    root.transform().SetPosition({distance * std::cos(angle), 0.0f, distance * std::sin(angle)});
    MakeKinematic(root);
    auto& nav = root.AddComponent<dz::NavMeshAgent>();
    nav.speed = speed;
    root.AddComponent<dz::EnemyAgent>().listenRange = 0.0f;
    // Enough to take the zone's damage for the whole run without dying.
    root.AddComponent<dz::EnemyDamage>().hitPoints = 1.0e9f;
    dz::GameObject& body = world.CreateGameObject("Body", &root);
    dz::GameObject& chest = world.CreateGameObject("Chest", &body);
    chest.transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    chest.AddComponent<dz::BoxCollider>().size = glm::vec3(0.5f);
    chest.AddComponent<dz::HitLocationDamage>();
    chest.AddComponent<dz::AreaDetection>();
}

// One frame of the battle-royale fight while the zone shrinks: the zone volume rescaled every frame, the
// player inside, N enemies carrying the zone's detection, half of them inside (sent to the safe point, then
// released) and half outside (taking the zone's damage every second while they creep back at 2 cm/s).
void BM_ZoneFrame(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    world.Prefs().SetString("GameMode", "Battle Royale Mode");
    dz::GameObject& ground = world.CreateGameObject("Ground");
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<dz::BoxCollider>().size = {2.0f * kHalfGround, 1.0f, 2.0f * kHalfGround};
    dz::Navigation::Of(world).Rebuild();

    auto& manager = world.CreateGameObject("GameManager").AddComponent<dz::myGameManager>();
    manager.safeZone = TriggerBox(world, "SafeZone", "SafeZone", {0.0f, 1.0f, 0.0f}, {3.0f, 2.0f, 3.0f});
    dz::GameObject& zone = TriggerBox(world, "DangerZone", "DangerZone", {0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 2.0f});
    zone.transform().SetLocalScale({1.0f, 20.0f, 1.0f});
    manager.dangerZone = zone;
    manager.DeadAreas = {dz::DeadArea{0.0f, kHalfGround, 0.0f}, dz::DeadArea{0.0f, kZoneAfterWarmUp, 200.0f},
                         dz::DeadArea{0.0f, 1.0f, kSlowShrink}};
    // Past the opening's switch of sets, which would put a registered player away.
    for (int i = 0; i < 70; ++i) {
        world.Tick(kFrame);
    }
    manager.startSafezoneFirstTime();

    dz::GameObject& player = world.CreateGameObject("Player");
    player.SetTag("Player");
    player.transform().SetPosition({2.0f, 1.0f, 2.0f});
    MakeKinematic(player);
    player.AddComponent<dz::BoxCollider>().size = glm::vec3(0.5f);
    player.AddComponent<dz::FirstPersonPlayer>();
    player.AddComponent<dz::AreaDetection>();
    const auto enemies = static_cast<int>(state.range(0));
    for (int i = 0; i < enemies; ++i) {
        float angle = 2.399963f * static_cast<float>(i); // the golden angle spreads them evenly
        float spread = static_cast<float>(i / 2) / static_cast<float>(enemies / 2 + 1);
        if (i % 2 == 0) {
            AddEnemy(world, angle, 5.0f + 55.0f * spread, 3.5f);
        } else {
            AddEnemy(world, angle, 140.0f + 50.0f * spread, 0.02f);
        }
    }
    // Long enough for the first shrink to pass the outer ring and for the inner ring to be released.
    for (int i = 0; i < 8 * 60; ++i) {
        world.Tick(kFrame);
    }

    std::vector<dz::AreaDetection*> detections;
    world.FindObjectsOfType(detections);
    float sizeBefore = zone.transform().LocalScale().x;
    std::int64_t frames = 0;
    dz::test::AllocationCounter counter;
    for (auto _ : state) {
        world.Tick(kFrame);
        ++frames;
    }
    long allocations = counter.Count();
    int outside = 0;
    for (const dz::AreaDetection* detection : detections) {
        outside += detection->inDangerZone ? 0 : 1;
    }
    double perFrame = static_cast<double>(frames > 0 ? frames : 1);
    state.counters["outside"] = outside;
    state.counters["shrinking"] = zone.transform().LocalScale().x < sizeBefore ? 1 : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / perFrame;
}
BENCHMARK(BM_ZoneFrame)->Arg(71)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
