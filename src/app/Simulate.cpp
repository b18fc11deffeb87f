#include "app/Simulate.hpp"

#include "app/Autoplay.hpp"
#include "app/Script.hpp"
#include "app/ScriptRunner.hpp"
#include "boot/PrefKeys.hpp"
#include "content/BuildList.hpp"
#include "platform/core/World.hpp"
#include "platform/prefs/PreferenceStore.hpp"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace dz::app {

namespace {

// A fresh folder for a run that was given none, so a simulation never touches the player's saves.
class ScratchFolder {
  public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "dropzone-sim-XXXXXX").string();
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

} // namespace

int RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err)
{
    if (options.level != "battle-royale" && options.level != "campaign") {
        err << "dropzone simulate: --level must be battle-royale or campaign\n";
        return kExitUsage;
    }
    if (options.fps <= 0 || options.seconds < 0) {
        err << "dropzone simulate: --fps must be positive and --seconds not negative\n";
        return kExitUsage;
    }
    std::optional<Script> script;
    if (options.script) {
        std::ifstream file(*options.script);
        if (!file) {
            err << "dropzone simulate: cannot read script " << options.script->string() << "\n";
            return kExitUsage;
        }
        std::stringstream text;
        text << file.rdbuf();
        ScriptParseError error;
        script = Script::Parse(text.str(), error);
        if (!script) {
            err << options.script->string() << ":" << error.line << ": " << error.message << "\n";
            return kExitUsage;
        }
    }

    std::optional<ScratchFolder> scratch;
    WorldOptions worldOptions;
    worldOptions.seed = options.seed;
    worldOptions.echoLog = false;
    if (options.dataDir) {
        worldOptions.dataFolder = *options.dataDir;
    } else {
        scratch.emplace();
        if (scratch->Path().empty()) {
            err << "dropzone simulate: cannot make a temporary data folder\n";
            return kExitUsage;
        }
        worldOptions.dataFolder = scratch->Path();
    }

    std::ofstream traceFile;
    if (options.trace) {
        traceFile.open(*options.trace, std::ios::out | std::ios::trunc);
        if (!traceFile) {
            err << "dropzone simulate: cannot write " << options.trace->string() << "\n";
            return kExitUsage;
        }
    }
    std::ostream& traceOut = options.trace ? static_cast<std::ostream&>(traceFile) : out;

    int exitCode = kExitOk;
    {
        World world(worldOptions);
        world.GetTimeline().ToStream(traceOut);
        content::RegisterScenes(world);
        // What the level list writes before it fades into the loading scene.
        bool battleRoyale = options.level == "battle-royale";
        world.Prefs().SetString(keys::kGameMode, battleRoyale ? keys::kBattleRoyaleMode : keys::kCampaignMode);
        world.Prefs().SetString(keys::kSceneToLoad, battleRoyale ? scenes::kBattleRoyale : scenes::kCampaign);
        world.Scenes().LoadScene(std::string(scenes::kLoadingScreen));

        std::unique_ptr<ScriptRunner> runner;
        if (script) {
            runner = std::make_unique<ScriptRunner>(std::move(*script));
        }
        std::unique_ptr<Autoplay> bot;
        if (options.autoplay) {
            bot = std::make_unique<Autoplay>(options.seed);
        }

        float frame = 1.0f / static_cast<float>(options.fps);
        std::string reason = "time";
        for (;;) {
            if (GameClock::HasPassed(world.Clock().UnscaledTime(), options.seconds)) {
                break;
            }
            if (world.QuitRequested()) {
                reason = "quit";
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
                bot->BeforeFrame(world);
            }
            world.Tick(frame);
        }
        world.GetTimeline()
            .Record("end")
            .Str("reason", reason)
            .Double("time", world.Clock().Time())
            .Int("frames", world.Clock().FrameCount());
        world.GetTimeline().Flush();
    }
    return exitCode;
}

} // namespace dz::app
