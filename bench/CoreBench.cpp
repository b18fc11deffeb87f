#include "platform/core/PerWorld.hpp"
#include "platform/core/World.hpp"
#include "support/AllocationCounter.hpp"

#include <benchmark/benchmark.h>
#include <utility>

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

// A per-World static reference read, as the kit's hooks read the HUD's on every hit: the slot asked for is the
// last of twelve, the worst case of the linear scan.
template <int N> struct Slot {
    static constexpr dz::PerWorld<dz::Ref<Counter>> Instance{};
};
template <int... N> void TouchSlots(dz::World& world, std::integer_sequence<int, N...>)
{
    (static_cast<void>(Slot<N>::Instance(world)), ...);
}
void BM_PerWorldLookup(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    TouchSlots(world, std::make_integer_sequence<int, 12>{});
    Counter& counter = world.CreateGameObject("Counter").AddComponent<Counter>();
    Slot<11>::Instance(world) = &counter;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Slot<11>::Instance(world).Get());
    }
}
BENCHMARK(BM_PerWorldLookup);

// A frame in which ten small trees go and ten come, each a root with two children and a component on each:
// the cost of the end-of-frame flush, its second walk for late joiners included.
void BM_FrameDestroyAndSpawn(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    auto spawn = [&world] {
        dz::GameObject& root = world.CreateGameObject("Crate");
        root.AddComponent<Counter>();
        world.CreateGameObject("Lid", &root).AddComponent<Counter>();
        world.CreateGameObject("Base", &root).AddComponent<Counter>();
    };
    for (int i = 0; i < 1000; ++i) {
        spawn();
    }
    world.Tick(kFrame);
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            world.Destroy(*world.Roots()[static_cast<std::size_t>(i)]);
            spawn();
        }
        world.Tick(kFrame);
    }
}
BENCHMARK(BM_FrameDestroyAndSpawn);

// A look-up by component kind in a scene of many components of other kinds, the one sought made last (the
// worst case of a scan in creation order), as the game's static references and managers are found.
class Sought : public dz::Component {};
void BM_FindObjectOfType(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    for (int i = 0; i < state.range(0); ++i) {
        world.CreateGameObject("Other").AddComponent<Counter>();
    }
    world.CreateGameObject("Sought").AddComponent<Sought>();
    world.Tick(kFrame);
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.FindObjectOfType<Sought>());
    }
}
BENCHMARK(BM_FindObjectOfType)->Arg(100)->Arg(2000);

} // namespace
