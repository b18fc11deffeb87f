#include "support/AllocationCounter.hpp"
#include "platform/core/World.hpp"

#include <benchmark/benchmark.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;


class Sleeper : public dz::Component {
  public:
    dz::Sequence Sleep()
    {
        for (;;) {
            co_await dz::WaitSeconds(1e6f);
        }
    }
};

class Stepper : public dz::Component {
  public:
    dz::Sequence EveryFrame()
    {
        for (;;) {
            ++resumes;
            co_await dz::NextFrame();
        }
    }
    dz::Sequence EveryTenth()
    {
        for (;;) {
            co_await dz::WaitSeconds(0.1f);
        }
    }
    void Ping() { Invoke(&Stepper::Ping, 0.25f); }
    long resumes = 0;
};

class Counter : public dz::Component {
  public:
    long updates = 0;

  protected:
    void Update() override { ++updates; }
};

// A frame's cost must not depend on how many sequences sleep in the timer queue.
void BM_FrameSleepingSequences(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    for (int i = 0; i < state.range(0); ++i) {
        world.CreateGameObject("Sleeper").AddComponent<Sleeper>();
    }
    world.Tick(kFrame);
    std::vector<Sleeper*> sleepers;
    world.FindObjectsOfType(sleepers);
    for (Sleeper* s : sleepers) {
        s->StartSequence(&Sleeper::Sleep);
    }
    world.CreateGameObject("Counter").AddComponent<Counter>();
    world.Tick(kFrame);
    for (auto _ : state) {
        world.Tick(kFrame);
    }
}
BENCHMARK(BM_FrameSleepingSequences)->Arg(0)->Arg(10000);

void BM_SequenceResume(benchmark::State& state)
{
    constexpr int kSequences = 1000;
    dz::World world(dz::WorldOptions::Quiet());
    std::vector<Stepper*> steppers;
    for (int i = 0; i < kSequences; ++i) {
        steppers.push_back(&world.CreateGameObject("Stepper").AddComponent<Stepper>());
    }
    world.Tick(kFrame);
    for (Stepper* s : steppers) {
        s->StartSequence(&Stepper::EveryFrame);
    }
    world.Tick(kFrame);
    for (auto _ : state) {
        world.Tick(kFrame);
    }
    // Per resume, frame overhead included: the figure is an upper bound.
    state.SetItemsProcessed(state.iterations() * kSequences);
}
BENCHMARK(BM_SequenceResume);

void BM_FrameUpdatingComponents(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    for (int i = 0; i < state.range(0); ++i) {
        world.CreateGameObject("Counter").AddComponent<Counter>();
    }
    world.Tick(kFrame);
    for (auto _ : state) {
        world.Tick(kFrame);
    }
}
BENCHMARK(BM_FrameUpdatingComponents)->Arg(1000);

// A steady-state frame with updates, per-frame and timed sequences and repeating delayed calls.
void BM_FrameAllocations(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    std::vector<Stepper*> steppers;
    for (int i = 0; i < 200; ++i) {
        dz::GameObject& o = world.CreateGameObject("Unit");
        steppers.push_back(&o.AddComponent<Stepper>());
        o.AddComponent<Counter>();
    }
    world.Tick(kFrame);
    for (Stepper* s : steppers) {
        s->StartSequence(&Stepper::EveryFrame);
        s->StartSequence(&Stepper::EveryTenth);
        s->Ping();
    }
    for (int i = 0; i < 120; ++i) {
        world.Tick(kFrame);
    }
    dz::test::AllocationCounter counter;
    std::int64_t frames = 0;
    for (auto _ : state) {
        world.Tick(kFrame);
        ++frames;
    }
    long allocations = counter.Count();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames > 0 ? frames : 1));
}
BENCHMARK(BM_FrameAllocations);

} // namespace
