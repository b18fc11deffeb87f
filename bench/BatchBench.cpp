#include "app/Batch.hpp"

#include <benchmark/benchmark.h>
#include <sstream>
#include <thread>

namespace {

// Matches per second by worker threads: four short battle royales (60 s of game time at 30 frames a second) for
// each worker a batch, so that every worker has as much to do and the figure shows how the threads scale, not how
// a few matches divide among them.
void BM_BatchMatches(benchmark::State& state)
{
    dz::app::BatchOptions options;
    options.jobs = static_cast<int>(state.range(0));
    options.matches = 4 * options.jobs;
    options.seconds = 60.0;
    options.fps = 30;
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        benchmark::DoNotOptimize(dz::app::RunBatch(options, out, err));
    }
    state.counters["matches/s"] = benchmark::Counter(
        static_cast<double>(options.matches) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BatchMatches)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(static_cast<int>(std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A designer's sweep on a number of workers: two values of the enemies' damage on the same seeds, whole matches
// (played to the clearing or 900 s) at the batch's 60 frames a second, four matches per worker. Its matches/s
// over jobs, against one job's, is how well a sweep uses the cores.
void BM_SweepMatches(benchmark::State& state)
{
    dz::app::BatchOptions options;
    options.jobs = static_cast<int>(state.range(0));
    options.matches = 2 * options.jobs;
    options.sweeps = {{"enemy.damage", {7.0, 14.0}}};
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        benchmark::DoNotOptimize(dz::app::RunBatch(options, out, err));
    }
    state.counters["matches/s"] =
        benchmark::Counter(2.0 * static_cast<double>(options.matches) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SweepMatches)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
