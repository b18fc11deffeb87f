#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/Sweep.hpp"

namespace dz {
class World;
}

namespace dz::app {

struct BatchOptions {
    std::string level = "battle-royale";
    int matches = 0;
    std::uint64_t firstSeed = 1;
    // Worker threads, each playing its matches one World at a time; 0 for one per core.
    int jobs = 0;
    double seconds = 900.0;
    int fps = 60;
    // The match lines, one per seed in seed order; without it they are not kept.
    std::optional<std::filesystem::path> out;
    // The map with the landing and death marks and the histogram of match lengths (see DrawBatchPicture).
    std::optional<std::filesystem::path> picture;
    // The K-th (1-based) of N slices of the matches: those whose index is K-1 modulo N, counted over the seeds
    // of each combination of the sweeps in turn.
    int shard = 1;
    int shards = 1;
    const std::atomic<int>* stopSignal = nullptr;
    // Where a progress bar with the time left is drawn, redrawn in place as matches finish: a terminal only
    // (main gives stderr when it is one); null for none.
    std::ostream* progress = nullptr;
    // Tunable values every match is played with (--set), and the sweeps whose every combination plays every
    // seed (--sweep): the lines then carry their "set", and the summary compares each combination with the first.
    std::vector<content::TunableSet> sets;
    std::vector<Sweep> sweeps;
    // Passed to each match's run (see SimulateOptions::setUp); called on the worker threads, one World each.
    std::function<void(World&)> setUp;
};

// Some match ended in "error": the batch went on, the lines say which.
inline constexpr int kExitSomeFailed = 1;

// `dropzone batch`: plays the seeds autoplayed, writes a line per match (what `simulate --report` writes for the
// same seed and level) and prints a summary table.
int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err);

// `dropzone batch merge FILES...`: the summary of the lines of several shards, with `out` their lines merged
// in seed order, and with `picture` the picture of them all (the shards must be of one level).
int RunBatchMerge(const std::vector<std::filesystem::path>& files, const std::optional<std::filesystem::path>& outFile,
                  std::ostream& out, std::ostream& err,
                  const std::optional<std::filesystem::path>& picture = std::nullopt);

// The progress bar's text for `done` of `total` matches after `elapsed` seconds of wall time (the tool's own
// display, no part of a match): "[#####.....]  50/100  50 %  2.5 matches/s  20 s left".
std::string ProgressLine(std::size_t done, std::size_t total, double elapsed);

// Parses "K/N" with 1 <= K <= N.
bool ParseShard(const std::string& text, int& shard, int& shards);

} // namespace dz::app
