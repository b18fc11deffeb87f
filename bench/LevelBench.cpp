#include "app/Simulate.hpp"
#include "content/BuildList.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshCache.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "shared/PrefKeys.hpp"

#include <benchmark/benchmark.h>
#include <sstream>
#include <string>
#include <sys/resource.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Peak resident memory of the whole process so far, in MiB.
double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// From nothing to the first frame of a level: a World, the build list, the scene built (with its navigation
// mesh) at the end of the first frame, and its objects woken and started in the second. The second argument 1
// starts it with its mesh built; 0 as a level played before in the same run (a batch), its mesh kept from then.
void BM_LevelStart(benchmark::State& state)
{
    bool battleRoyale = state.range(0) == 0;
    bool first = state.range(1) == 1;
    auto meshes = std::make_shared<dz::NavMeshCache>();
    for (auto _ : state) {
        dz::WorldOptions options = dz::WorldOptions::Quiet();
        if (!first) {
            options.navMeshes = meshes;
        }
        dz::World world(options);
        world.GetTimeline().ToMemory();
        dz::content::RegisterScenes(world);
        world.Prefs().SetString(dz::keys::kGameMode,
                                battleRoyale ? dz::keys::kBattleRoyaleMode : dz::keys::kCampaignMode);
        world.Scenes().LoadScene(battleRoyale ? dz::scenes::kBattleRoyale : dz::scenes::kCampaign);
        world.Tick(kFrame);
        world.Tick(kFrame);
        benchmark::DoNotOptimize(world.ObjectCount());
    }
    state.SetLabel(std::string(battleRoyale ? "battle-royale" : "campaign") + (first ? ", built" : ", kept"));
}
BENCHMARK(BM_LevelStart)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond);

// A whole 600 s battle royale played by the autoplay player, as `dropzone simulate --autoplay` plays it, from
// the loading screen; the timeline is read and dropped a frame at a time. x_realtime is game time over the
// time it took to play. The second argument 1 plays it as a run's first match, which builds the level's
// navigation mesh; 0 as a later one of a batch, which finds it kept.
void BM_AutoplayMatch(benchmark::State& state)
{
    bool first = state.range(1) == 1;
    dz::app::SimulateOptions options;
    options.level = "battle-royale";
    options.seed = static_cast<std::uint64_t>(state.range(0));
    options.autoplay = true;
    options.seconds = 600.0;
    options.report = true;
    std::string line;
    if (!first) {
        options.navMeshes = std::make_shared<dz::NavMeshCache>();
    }
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        benchmark::DoNotOptimize(dz::app::RunSimulate(options, out, err));
        line = out.str();
    }
    state.counters["x_realtime"] =
        benchmark::Counter(options.seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_AutoplayMatch)->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
