/*
 * Times three pieces of interface work: a click on a nested button, an animator switching between
 * two screens, and a whole frame with touch controls, a camera and a video running. Each benchmark
 * builds its own world and ticks it before the timed loop, so first-frame work stays out of the
 * result. The click and frame benchmarks also report allocations per iteration.
 */
#include "platform/anim/Animator.hpp"
#include "platform/camera/FollowCamera.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Joystick.hpp"
#include "platform/input/TiltControl.hpp"
#include "platform/input/TouchPad.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/video/VideoPlayer.hpp"
#include "support/AllocationCounter.hpp"

#include <benchmark/benchmark.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A button three canvas groups deep with one scene listener and two run-time ones.
void BM_ButtonClick(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    dz::GameObject* parent = nullptr;
    for (int i = 0; i < 3; ++i) {
        // Each panel becomes the parent of the next, so the button ends up below three nested
        // groups. The first has no parent.
        dz::GameObject& level = world.CreateGameObject("Panel", parent);
        level.AddComponent<dz::CanvasGroup>();
        parent = &level;
    }
    dz::Button& button = world.CreateGameObject("Button", parent).AddComponent<dz::Button>();
    long clicks = 0;
    button.onClick.AddPersistentListener([&clicks] { ++clicks; });
    button.onClick.AddListener([&clicks] { ++clicks; });
    button.onClick.AddListener([&clicks] { ++clicks; });
    world.Tick(kFrame);
    // Made after the set-up and the first tick, so that only what the clicks themselves allocate
    // is reported.
    dz::test::AllocationCounter counter;
    for (auto _ : state) {
        benchmark::DoNotOptimize(button.Click());
    }
    // An average over the run: 3 allocations in 1000 clicks show as 0.003, while one in each click
    // shows as 1.
    state.counters["allocs_per_click"] =
        benchmark::Counter(static_cast<double>(counter.Count()) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_ButtonClick);

// A screen change: one state that hides a screen, shows another and sets a group's opacity.
void BM_AnimatorPlay(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    dz::GameObject& menu = world.CreateGameObject("Menu");
    dz::GameObject& a = world.CreateGameObject("A", &menu);
    dz::GameObject& b = world.CreateGameObject("B", &menu);
    dz::CanvasGroup& group = menu.AddComponent<dz::CanvasGroup>();
    dz::Animator& anim = menu.AddComponent<dz::Animator>();
    // The two states mirror each other, so playing them in turn changes both screens and the
    // opacity each time.
    anim.AddState("AToB").Hide(a).Show(b).SetAlpha(group, 0.5f);
    anim.AddState("BToA").Hide(b).Show(a).SetAlpha(group, 1.0f);
    world.Tick(kFrame);
    bool flip = false;
    for (auto _ : state) {
        // flip starts false, so the order is AToB, BToA, AToB. Playing one state repeatedly would
        // mostly set what is already set.
        anim.Play(flip ? "BToA" : "AToB");
        flip = !flip;
    }
}
BENCHMARK(BM_AnimatorPlay);

// A steady frame of the interface layer: idle animators, the three touch controls feeding the axes, a chasing
// camera and a playing video, with a reader of both axes.
class AxisReader : public dz::Component {
  public:
    // Keeps the axis reads observable: the benchmark hands it to DoNotOptimize after the loop.
    float sum = 0.0f;

  protected:
    void Update() override
    {
        dz::Input& input = dz::Input::Of(GetWorld());
        sum += input.GetAxisRaw("Horizontal") + input.GetAxisRaw("Vertical");
    }
};

void BM_InterfaceFrame(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    for (int i = 0; i < state.range(0); ++i) {
        dz::Animator& anim = world.CreateGameObject("Panel").AddComponent<dz::Animator>();
        // The event lies so far ahead that it stays pending: 1e6 seconds are 60 million ticks of
        // kFrame.
        anim.AddState("Idle").Event(
            "Late", [] {}, 1e6f);
        anim.SetDefaultState("Idle");
    }
    world.CreateGameObject("Joystick").AddComponent<dz::Joystick>().Drag({0.3f, 0.2f});
    world.CreateGameObject("Tilt").AddComponent<dz::TiltControl>().SetAcceleration({0.1f, 0.0f, -1.0f});
    // The touch is never ended, so the pad stays held for the whole run.
    world.CreateGameObject("Touch").AddComponent<dz::TouchPad>().BeginTouch({0.0f, 0.0f});
    dz::GameObject& target = world.CreateGameObject("Target");
    target.transform().SetPosition({100.0f, 0.0f, 0.0f});
    world.CreateGameObject("Cam").AddComponent<dz::FollowCamera>().target = target;
    dz::VideoPlayer& video = world.CreateGameObject("Video").AddComponent<dz::VideoPlayer>();
    video.length = 1e6;
    AxisReader& reader = world.CreateGameObject("Reader").AddComponent<AxisReader>();
    // Ten untimed frames let the controls, camera and video settle before allocations are counted.
    for (int i = 0; i < 10; ++i) {
        world.Tick(kFrame);
    }
    dz::test::AllocationCounter counter;
    for (auto _ : state) {
        world.Tick(kFrame);
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(counter.Count()) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(reader.sum);
}
// The run with 0 panels is the baseline; its difference from the run with 100, divided by 100, is
// the cost of one idle animator.
BENCHMARK(BM_InterfaceFrame)->Arg(0)->Arg(100);

} // namespace
