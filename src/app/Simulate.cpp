#include "app/Simulate.hpp"

#include "app/Autoplay.hpp"
#include "app/MatchEndWatch.hpp"
#include "app/MatchReport.hpp"
#include "app/Messages.hpp"
#include "app/Outputs.hpp"
#include "app/Promises.hpp"
#include "app/Script.hpp"
#include "app/ScriptRunner.hpp"
#include "content/BuildList.hpp"
#include "platform/ads/AdRuntime.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Files.hpp"
#include "platform/nav/Navigation.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/render/UiView.hpp"
#include "platform/web/Reachability.hpp"
#include "platform/web/WebService.hpp"
#include "progression/MissionSettings.hpp"
#include "shared/PrefKeys.hpp"

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

namespace dz::app {

namespace {

// A fresh folder for a run that was given none, so a simulation never touches the player's saves.
class ScratchFolder {
  public:
    ScratchFolder()
    {
        // A TMPDIR that is no folder is reported as the folder that cannot be made, not thrown.
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) {
            return;
        }
        std::string pattern = (base / "dropzone-sim-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchFolder()
    {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The level a run plays: the level path's, or the level scene it starts on; none from launch or the menu,
// where the player may pick either.
std::string LevelOfRun(const SimulateOptions& options)
{
    if (options.start == scenes::kBattleRoyale) {
        return "battle-royale";
    }
    if (options.start == scenes::kCampaign) {
        return "campaign";
    }
    return options.start.empty() || options.start == scenes::kLoadingScreen ? options.level : std::string();
}

} // namespace

int RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err)
{
    const std::string& who = options.command;
    if (options.level != "battle-royale" && options.level != "campaign") {
        err << who << ": --level must be battle-royale or campaign\n";
        return kExitUsage;
    }
    if (options.fps < kMinFps || options.fps > kMaxFps) {
        err << who << ": --fps must be from " << kMinFps << " to " << kMaxFps << "\n";
        return kExitUsage;
    }
    if (!std::isfinite(options.seconds) || options.seconds < 0) {
        err << who << ": --seconds must be a number not below 0\n";
        return kExitUsage;
    }
    if (!std::isfinite(options.adFill) || options.adFill < 0.0 || options.adFill > 1.0) {
        err << who << ": --ad-fill must be a number from 0 to 1\n";
        return kExitUsage;
    }
    std::optional<AdShowOutcome> adOutcome = AdShowOutcomeFromName(options.adOutcome);
    if (!adOutcome) {
        err << who << ": --ad-outcome must be completed, skipped, closed or failed\n";
        return kExitUsage;
    }
    std::optional<ConsentOutcome> consent = ConsentOutcomeFromName(options.consent);
    if (!consent) {
        err << who << ": --consent must be not-required, required, error, form-error or denied\n";
        return kExitUsage;
    }
    if (options.width < 1 || options.width > 8192 || options.height < 1 || options.height > 8192) {
        err << who << ": --width and --height are from 1 to 8192 pixels\n";
        return kExitUsage;
    }
    if (options.uiDumpAt && (!std::isfinite(*options.uiDumpAt) || *options.uiDumpAt < 0.0)) {
        err << who << ": --at must be a number not below 0\n";
        return kExitUsage;
    }
    if (options.dataDir && options.dataDir->empty()) {
        err << who << ": --data-dir must name a folder\n";
        return kExitUsage;
    }
    if (std::string problem = content::CheckTunableSets(options.sets, LevelOfRun(options)); !problem.empty()) {
        err << who << ": --set: " << problem << "\n";
        return kExitUsage;
    }
    if (!CheckOutputs(who, {{"--trace", &options.trace}, {"--ui-dump", &options.uiDump}}, err)) {
        return kExitUsage;
    }
    std::optional<Script> script;
    if (options.script) {
        std::string text;
        std::string why;
        ReadFileResult read = ReadInputFile(*options.script, kMaxScriptBytes, text, why, options.stopSignal);
        if (read != ReadFileResult::Ok) {
            if (options.stopSignal != nullptr && options.stopSignal->load() != 0) {
                err << who << ": stopped by signal " << options.stopSignal->load() << " while reading the script\n";
                return kExitSignalBase + options.stopSignal->load();
            }
            err << who << ": cannot read the script " << Quoted(options.script->string()) << ": "
                << (read == ReadFileResult::Missing ? std::string("no such file") : why) << "\n";
            return kExitUsage;
        }
        ScriptParseError error;
        script = Script::Parse(text, error);
        if (!script) {
            err << options.script->string() << ":" << error.line << ": " << error.message << "\n";
            return kExitUsage;
        }
    }

    // Declared in this order so that they end in reverse: the World writes its last lines into the trace file,
    // and the scratch folder goes once nothing in it is open.
    std::optional<ScratchFolder> scratch;
    WorldOptions worldOptions;
    worldOptions.seed = options.seed;
    worldOptions.echoLog = false;
    worldOptions.navMeshes = options.navMeshes;
    if (options.dataDir) {
        worldOptions.dataFolder = *options.dataDir;
    } else {
        scratch.emplace();
        if (scratch->Path().empty()) {
            err << who << ": cannot make a temporary data folder\n";
            return kExitStorage;
        }
        worldOptions.dataFolder = scratch->Path();
        worldOptions.scratchData = true;
    }
    std::ofstream traceFile;
    World world(worldOptions);
    if (!world.Prefs().IsOpen()) {
        // The prefs commands report this too: a run without its files would not be the run that was asked for.
        PrintLog(world.GetLog(), err);
        err << who << ": cannot keep the game's files in " << Quoted(worldOptions.dataFolder->string()) << "\n";
        return kExitStorage;
    }
    if (options.missionsUrl) {
        MissionSettings::Of(world).link = *options.missionsUrl;
    }
    if (options.trace) {
        traceFile.open(*options.trace, std::ios::out | std::ios::trunc);
        if (!traceFile) {
            err << who << ": cannot write " << Quoted(options.trace->string()) << "\n";
            return kExitUsage;
        }
    }
    std::ostream& traceOut = options.trace ? static_cast<std::ostream&>(traceFile) : out;
    // Checked with the other outputs before the first frame; written whole when it is taken.
    bool uiDumped = false;
    bool uiDumpWritten = true;
    auto dumpUi = [&] {
        if (!options.uiDump || uiDumped) {
            return;
        }
        uiDumped = true;
        std::string why;
        if (!WriteOutputFile(*options.uiDump, BuildUi(world, options.width, options.height, nullptr).ToJson() + "\n",
                             why)) {
            err << who << ": cannot write " << Quoted(options.uiDump->string()) << ": " << why << "\n";
            uiDumpWritten = false;
        }
    };
    UiScreen::Of(world) = UiScreen{options.width, options.height};

    int exitCode = kExitOk;
    content::LevelSettings::Of(world).sets = options.sets;
    content::RegisterScenes(world);
    Navigation::Of(world).buildSettings.maxThreads = options.buildThreads;
    if (options.setUp) {
        options.setUp(world);
    }
    int startScene = world.Scenes().IndexOf(options.start.empty() ? scenes::kLoadingScreen : options.start);
    if (startScene < 0 || !world.Scenes().BuilderOf(startScene)) {
        err << who << ": --start takes a built scene of the build list:";
        for (int i = 0; i < world.Scenes().SceneCount(); ++i) {
            if (world.Scenes().BuilderOf(i)) {
                err << " " << world.Scenes().NameOf(i);
            }
        }
        err << "\n";
        return kExitUsage;
    }
    // A report is of one match of a level: the level path's, or the level scene started directly.
    std::string reportLevel = options.level;
    if (startScene == world.Scenes().IndexOf(scenes::kBattleRoyale)) {
        reportLevel = "battle-royale";
    } else if (startScene == world.Scenes().IndexOf(scenes::kCampaign)) {
        reportLevel = "campaign";
    } else if (options.report && startScene != world.Scenes().IndexOf(scenes::kLoadingScreen)) {
        err << who << ": --report tells of one match of a level: --start takes " << scenes::kLoadingScreen << ", "
            << scenes::kBattleRoyale << " or " << scenes::kCampaign << " with it, not "
            << Quoted(world.Scenes().NameOf(startScene)) << "\n";
        return kExitUsage;
    }
    // A report reads the timeline a frame at a time and keeps none of it.
    MatchReport report;
    auto observe = [&] {
        for (const std::string& line : world.GetTimeline().Lines()) {
            report.Observe(line);
        }
        world.GetTimeline().ClearLines();
    };
    if (options.report) {
        world.GetTimeline().ToMemory();
    } else {
        world.GetTimeline().ToStream(traceOut);
    }
    // What the levels were built with heads the timeline, so that seed, script and sets reproduce it; a run
    // without sets has no such line.
    if (!options.sets.empty()) {
        world.GetTimeline().Record("sets").Raw("values", content::SetsJson(options.sets));
    }
    AdSimulation ads;
    ads.fill = options.adFill;
    ads.outcome = *adOutcome;
    ads.consent = *consent;
    AdRuntime::Of(world).Configure(ads);
    Reachability::Of(world).SetInternetReachable(!options.offline);
    // A stop signal must not wait out a silent server's time limits.
    WebService::Of(world).SetCancelWait(options.stopSignal);
    // The level path hands its level over as the level list does before it fades into the loading scene. A level
    // started directly needs only its own mode; a run from launch or the menu keeps what the player's store holds.
    bool battleRoyale = options.level == "battle-royale";
    if (startScene == world.Scenes().IndexOf(scenes::kLoadingScreen)) {
        world.Prefs().SetString(keys::kGameMode, battleRoyale ? keys::kBattleRoyaleMode : keys::kCampaignMode);
        world.Prefs().SetString(keys::kSceneToLoad, battleRoyale ? scenes::kBattleRoyale : scenes::kCampaign);
    } else if (startScene == world.Scenes().IndexOf(scenes::kBattleRoyale)) {
        world.Prefs().SetString(keys::kGameMode, keys::kBattleRoyaleMode);
    } else if (startScene == world.Scenes().IndexOf(scenes::kCampaign)) {
        world.Prefs().SetString(keys::kGameMode, keys::kCampaignMode);
    }
    world.Scenes().LoadScene(startScene);

    if (options.steps) {
        script = options.steps;
    }
    std::unique_ptr<ScriptRunner> runner;
    if (script || options.nextStep) {
        runner = std::make_unique<ScriptRunner>(script ? std::move(*script) : Script{}, options.nextStep);
    }
    std::shared_ptr<PromiseWatch> promises = options.promises;
    if (options.check && !promises) {
        promises = std::make_shared<PromiseWatch>();
    }
    std::unique_ptr<Autoplay> bot;
    if (options.autoplay) {
        bot = std::make_unique<Autoplay>(options.seed, options.check);
    }

    // A run from launch or the menu goes back to the menu after each match and plays on, until quit or time.
    bool playOn = options.playOn || startScene == world.Scenes().IndexOf(scenes::kBoot) ||
                  startScene == world.Scenes().IndexOf(scenes::kMainMenu);
    MatchEndWatch matchEnd;
    float frame = 1.0f / static_cast<float>(options.fps);
    // Unscaled time is a sum of float frame lengths and drifts from frames / fps (at 240 fps a day's run would
    // end a frame short), so a length of time is counted in frames: the first frame at which it has passed.
    auto framesFor = [&](double seconds) {
        return static_cast<std::int64_t>(std::ceil(seconds * static_cast<double>(options.fps) - 1e-6));
    };
    std::int64_t lastFrame = framesFor(options.seconds);
    std::optional<std::int64_t> uiDumpFrame;
    if (options.uiDumpAt) {
        uiDumpFrame = framesFor(*options.uiDumpAt);
    }
    std::string reason = "time";
    std::string failure;
    int signal = 0;
    // Game code never throws across the frame loop; if it does anyway, the run stops there and says so, rather
    // than taking the program (or a batch's other matches) down with it.
    try {
        for (;;) {
            if (options.stopSignal != nullptr && (signal = options.stopSignal->load()) != 0) {
                reason = "signal";
                break;
            }
            // Nothing more can reach the reader; playing on would only burn time.
            if (!traceOut) {
                break;
            }
            if (world.Clock().FrameCount() >= lastFrame) {
                break;
            }
            // The player quit from the menu: told apart from the script's own quit.
            if (world.QuitRequested()) {
                reason = "game-quit";
                break;
            }
            if (options.beforeFrame && !options.beforeFrame(world)) {
                reason = "closed";
                break;
            }
            // The script goes first; the bot takes over once it is done.
            bool scripted = false;
            if (runner) {
                ScriptRunner::State state = runner->BeforeFrame(world);
                if (state == ScriptRunner::State::Quit) {
                    reason = "quit";
                    break;
                }
                if (state == ScriptRunner::State::Failed) {
                    reason = "script-error";
                    err << runner->Error() << "\n";
                    world.GetLog().Error(runner->Error());
                    exitCode = kExitScriptError;
                    break;
                }
                scripted = state == ScriptRunner::State::Running;
            }
            if (bot && !scripted) {
                if (promises) {
                    promises->TakeOver(world);
                }
                bot->BeforeFrame(world);
            }
            world.Tick(frame);
            if (options.afterFrame) {
                options.afterFrame(world);
            }
            if (uiDumpFrame && world.Clock().FrameCount() >= *uiDumpFrame) {
                dumpUi();
            }
            if (promises) {
                promises->AfterFrame(world);
                if (const std::optional<BrokenPromise>& broken = promises->Broken()) {
                    reason = "error";
                    failure = "promise " + broken->promise + " broken: " + broken->detail;
                    break;
                }
            }
            if (options.report) {
                observe();
                report.AfterFrame(world);
                if (!report.Tripped().empty()) {
                    reason = "error";
                    failure = report.Tripped();
                    break;
                }
                // The rest of a cleared battle royale is an empty map until the time runs out: a report of what
                // the match came to ends there.
                if (report.ClearedAt()) {
                    reason = "cleared";
                    break;
                }
            }
            if (!playOn) {
                matchEnd.AfterFrame(world);
                if (matchEnd.Ended()) {
                    reason = "match-end";
                    break;
                }
            }
        }
    } catch (const std::exception& e) {
        reason = "error";
        failure = std::string("exception: ") + e.what();
    } catch (...) {
        reason = "error";
        failure = "exception of no known type";
    }
    if (promises && reason == "error" && !promises->Broken()) {
        promises->Threw(world, failure);
        if (promises->Broken()) {
            failure = "promise " + std::string(kNoException) + " broken: " + failure;
        }
    }
    if (reason == "error") {
        err << who << ": the match stopped at frame " << world.Clock().FrameCount() << ": " << failure << "\n";
        exitCode = kExitMatchFailed;
    }
    if (options.atEnd) {
        options.atEnd(world);
    }
    dumpUi();
    if (!uiDumpWritten) {
        if (exitCode == kExitOk) {
            exitCode = kExitOutputFailed;
        }
    }
    {
        Timeline::Event end = world.GetTimeline().Record("end");
        end.Str("reason", reason);
        if (reason == "match-end") {
            end.Str("outcome", matchEnd.Outcome());
        }
        if (reason == "error") {
            end.Str("error", failure);
        }
        end.Double("time", world.Clock().Time()).Int("frames", world.Clock().FrameCount());
    }
    world.GetTimeline().Flush();
    if (options.report) {
        observe();
        if (reason == "error") {
            report.Fail(failure, world.Clock().Time(), world.Clock().FrameCount());
        } else {
            report.Finish(reason, reason == "match-end" ? matchEnd.Outcome() : std::string_view{}, world.Clock().Time(),
                          world.Clock().FrameCount());
        }
        out << report.Line(options.seed, reportLevel,
                           options.sets.empty() ? std::string() : content::SetsJson(options.sets))
            << "\n"
            << std::flush;
    }
    if (signal != 0) {
        // A closed output pipe is the reader having seen enough, not something to tell it.
        if (signal != SIGPIPE) {
            err << who << ": stopped by signal " << signal << "\n";
        }
        return kExitSignalBase + signal;
    }
    if (!traceOut) {
        err << who << ": the timeline could not be written in full to "
            << (options.trace ? Quoted(options.trace->string()) : std::string("stdout"))
            << " (disk full or output closed); it is cut short\n";
        return kExitOutputFailed;
    }
    return exitCode;
}

} // namespace dz::app
