#pragma once

#include "app/Promises.hpp"
#include "app/Script.hpp"
#include "content/Tunables.hpp"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dz {
class NavMeshCache;
class World;
} // namespace dz

namespace dz::app {

struct ExploreOptions {
    // The scene each walk begins at (as simulate's --start); empty for the level path, through "LoadingScreen".
    std::string start = "Boot";
    std::string level = "battle-royale";
    int walks = 500;
    std::uint64_t firstSeed = 1;
    // The random player's steps a walk, each a thing a player could do then and a moment's wait after it.
    int steps = 40;
    // Worker threads, one World each at a time; 0 for one per core.
    int jobs = 0;
    int fps = 60;
    // Where the finding files go; made when missing.
    std::filesystem::path out = "explore";
    // Findings shrunk per promise, the first by seed; later ones of the same promise are written as walked.
    int shrinkPerPromise = 3;
    // The tunable values every walk's levels are built with (--set), as simulate takes them.
    std::vector<content::TunableSet> sets;
    // Promises not checked (a test shows what a check is for).
    std::vector<std::string> dropped;
    const std::atomic<int>* stopSignal = nullptr;
    // A terminal for the progress bar, or null.
    std::ostream* progress = nullptr;
    // Passed to every run (see SimulateOptions::setUp): a test plants a fault here.
    std::function<void(World&)> setUp;
    // Navigation meshes shared by the walks; made by Explore when none is given.
    std::shared_ptr<NavMeshCache> navMeshes;
};

// What one walk (or the replay of a script) came to.
struct WalkOutcome {
    std::uint64_t seed = 0;
    // The steps played before the autoplay player took over.
    std::vector<ScriptStep> steps;
    std::optional<BrokenPromise> broken;
    // The run stopped without a finding for want of time, or its script could not be played (neither should
    // happen: a sign the explorer itself is wrong).
    bool unfinished = false;
    std::string problem;
};

// A finding shrunk (or not) and the file it is written to.
struct Finding {
    WalkOutcome walk;
    bool shrunk = false;
    std::filesystem::path file;
};

// A seeded random player's walk from options.start: `steps` steps of its own, then the autoplay player until the
// game has gone on (a match end, the main menu, a new match) or a promise breaks.
WalkOutcome PlayWalk(const ExploreOptions& options, std::uint64_t seed);

// Plays script from options.start at seed, the autoplay player after it, checking the promises.
WalkOutcome PlayScript(const ExploreOptions& options, std::uint64_t seed, const std::vector<ScriptStep>& script);

// The shortest script found that breaks the same promise as the walk: delta debugging over its steps, then
// shorter waits. The outcome is the shrunk script's own replay.
WalkOutcome Shrink(const ExploreOptions& options, const WalkOutcome& walk);

// The finding file: the promise, the frame and the command that replays it as comments, then the script.
std::string FindingText(const ExploreOptions& options, const WalkOutcome& walk, const std::filesystem::path& file);

// `dropzone explore`: walks seeds firstSeed... on jobs threads, shrinks what breaks a promise, writes
// out/finding-<promise>-<seed>.txt for each, and prints a summary. 0 no finding, 1 findings, 2 bad options.
int RunExplore(const ExploreOptions& options, std::ostream& out, std::ostream& err);
std::vector<Finding> Explore(const ExploreOptions& options, std::ostream& err, std::size_t* stepsPlayed = nullptr);

} // namespace dz::app
