#pragma once

#include "app/Script.hpp"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/Tunables.hpp"

namespace dz {
class NavMeshCache;
class World;
} // namespace dz

namespace dz::app {

class PromiseWatch;

struct SimulateOptions {
    // The command its messages are from ("dropzone play" plays through this run too).
    std::string command = "dropzone simulate";
    std::string level = "battle-royale";
    std::uint64_t seed = 1;
    int fps = 60;
    double seconds = 900.0;
    std::optional<std::filesystem::path> script;
    bool autoplay = false;
    // Keep playing after the end panel; otherwise the run ends 3 s (unscaled) after it is shown.
    bool playOn = false;
    std::optional<std::filesystem::path> trace;
    std::optional<std::filesystem::path> dataDir;
    // The mission list's address in place of the build's.
    std::optional<std::string> missionsUrl;
    // When set, a run ends at the next frame once this holds a signal number (see StopSignals).
    const std::atomic<int>* stopSignal = nullptr;
    // The simulated ad world: the device offline, how often ad loads fill (0 to 1), how every full-screen ad
    // ends ("completed", "skipped", "closed", "failed") and what the consent service answers ("not-required",
    // "required", "error", "form-error", "denied").
    bool offline = false;
    double adFill = 1.0;
    std::string adOutcome = "completed";
    std::string consent = "not-required";
    // The screen the interface is laid out on for `tap` steps and keyboard navigation (the window's default).
    int width = 640;
    int height = 360;
    // Where to write what is on screen (see UiView::ToJson): at uiDumpAt seconds of unscaled time, or at the end
    // of the run when that comes first or none is given.
    std::optional<std::filesystem::path> uiDump;
    std::optional<double> uiDumpAt;
    // The scene of the build list to begin with, by name; empty for the level path (through "LoadingScreen").
    std::string start;
    // Threads a level's navigation mesh is built on (see NavMeshBuilder::Settings::maxThreads); 0 for the default.
    unsigned int buildThreads = 0;
    // Navigation meshes shared with the other matches of the run (see WorldOptions::navMeshes); none: built here.
    std::shared_ptr<NavMeshCache> navMeshes;
    // Write one line of what the match came to (see MatchReport) in place of the timeline. A battle royale's
    // report ends where the map was cleared (reason "cleared"): nothing more happens there.
    bool report = false;
    // An input script given as steps in place of a file; with nextStep, asked for each step past them as they
    // are played (see ScriptRunner::StepSource): the explorer's walks.
    std::optional<Script> steps;
    std::function<std::optional<ScriptStep>(World&)> nextStep;
    // Check the game's promises after every frame (see PromiseWatch): the first one broken ends the run as an
    // error. The autoplay player then plays on from wherever the script left the game. promises is the watch to
    // use (the explorer reads it); one is made when none is given.
    bool check = false;
    std::shared_ptr<PromiseWatch> promises;
    // The tunable values the levels are built with in place of their tables' own (--set), in the order given.
    std::vector<content::TunableSet> sets;
    // Called once the scenes are registered, before the first is loaded: a test changes a level here.
    std::function<void(World&)> setUp;
    // Called before every frame where a script's steps run (a window's input goes here); false ends the run
    // with the reason "closed". And after every frame (a window draws it).
    std::function<bool(World&)> beforeFrame;
    std::function<void(World&)> afterFrame;
    // Called once the run has stopped, before the "end" event: the World as the last frame left it.
    std::function<void(World&)> atEnd;
};

// The frame rates the opening is tuned for. The helicopter moves a fixed step a frame and the dive's forces are
// added once a frame, not once a physics step, so the frame rate shapes the dive: below 30 the parachute comes
// down too slowly to land from every drop point, above 240 free fall outruns a parachute opened 3 s after the
// jump.
inline constexpr int kMinFps = 30;
inline constexpr int kMaxFps = 240;

inline constexpr int kExitOk = 0;
// The match threw out of its frame loop, or a check on it failed: the run stopped there.
inline constexpr int kExitMatchFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitScriptError = 3;
// The timeline could not be written in full (disk full, output closed): what was written is cut short.
inline constexpr int kExitOutputFailed = 4;
// The data folder cannot hold the game's files (cannot be made, the preferences file cannot be opened): the run
// would not be the one asked for, so it is not played.
inline constexpr int kExitStorage = 6;
// A run ended by a signal exits with 128 + its number, as a shell reports a process the signal ended.
inline constexpr int kExitSignalBase = 128;

// `dropzone simulate`: plays the game headless on the real frame loop at a fixed frame rate, entering the level
// through the loading scene as the level list does, and writes the timeline. Ends on the script's quit, when the
// time is up, when the game quits, on a stop signal, or 3 s after the end panel is shown (unless playOn); the
// last line is the "end" event.
int RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err);

} // namespace dz::app
