#include "content/Layers.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/camera/FollowCamera.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "skydive/SkyDiver.hpp"
#include "skydive/SkyDiverHelicopter.hpp"

#include <benchmark/benchmark.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kGroundLayer = dz::content::layers::kGround;

// The ground and, high above it, a body with the skydiver's collider; with steering, the skydiver itself in
// parachute flight, with its camera and four follow points.
dz::Rigidbody& Sky(dz::World& world, bool steering)
{
    dz::GameObject& ground = world.CreateGameObject("Ground");
    ground.SetLayer(kGroundLayer);
    ground.transform().SetPosition({0.0f, -1.0f, 0.0f});
    ground.AddComponent<dz::BoxCollider>().size = {400.0f, 2.0f, 400.0f};
    world.CreateGameObject("AutoCam").AddComponent<dz::FollowCamera>();
    dz::GameObject& d = world.CreateGameObject("SkyDiver");
    d.transform().SetPosition({0.0f, 1.0e4f, 0.0f});
    auto& body = d.AddComponent<dz::Rigidbody>();
    body.useGravity = false;
    body.drag = 1.0f;
    auto& capsule = d.AddComponent<dz::CapsuleCollider>();
    capsule.center = {0.0f, 0.9f, 0.0f};
    if (steering) {
        d.AddComponent<dz::Animator>();
        auto& diver = d.AddComponent<dz::SkyDiver>();
        diver.hitLayer = dz::LayerMask::Of(kGroundLayer);
        diver.currentState = dz::SkyDiver::States::ParachuteControl;
        for (int i = 0; i < 4; ++i) {
            diver.cameraFollowTransform.emplace_back(world.CreateGameObject("CameraPoint", &d));
        }
        dz::Input::Of(world).SetAxis(dz::Input::kVertical, 0.5f);
        world.Tick(kFrame);
        diver.StartSequence(&dz::SkyDiver::Controller);
    }
    world.Tick(kFrame);
    return body;
}

// A frame of the falling body alone: the physics step and the camera, the floor under the next figure.
void BM_FallingBodyFrame(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    Sky(world, false);
    for (auto _ : state) {
        world.Tick(kFrame);
    }
}
BENCHMARK(BM_FallingBodyFrame);

// A frame of parachute flight: the controller's four ray casts, the steering and the forces, on top of the above.
void BM_ParachuteFrame(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    dz::Rigidbody& body = Sky(world, true);
    for (auto _ : state) {
        world.Tick(kFrame);
    }
    benchmark::DoNotOptimize(body.Velocity());
}
BENCHMARK(BM_ParachuteFrame);

// A frame of the helicopter's second leg toward a far target, with its rotor turning.
void BM_HelicopterFlightFrame(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    dz::GameObject& target = world.CreateGameObject("HeliTarget");
    target.transform().SetPosition({0.0f, 0.0f, 1.0e7f});
    dz::GameObject& h = world.CreateGameObject("Helicopter");
    auto& heli = h.AddComponent<dz::SkyDiverHelicopter>();
    heli.targetPostion = target;
    heli.wings.push_back({"main", world.CreateGameObject("Rotor", &h), {0.0f, 720.0f, 0.0f}});
    heli.wings.push_back({"tail", world.CreateGameObject("Tail", &h), {720.0f, 0.0f, 0.0f}});
    heli.currentState = dz::SkyDiverHelicopter::States::Target;
    world.Tick(kFrame);
    heli.WingsRotation(true);
    heli.Fly();
    for (auto _ : state) {
        world.Tick(kFrame);
    }
}
BENCHMARK(BM_HelicopterFlightFrame);

} // namespace
