#include "app/Demo.hpp"
#include "app/PrefsCommand.hpp"
#include "app/Simulate.hpp"
#include "platform/prefs/PreferenceStore.hpp"

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>

namespace {
// Bad commands and values exit with 2, as the prefs command does, whatever CLI11 would pick.
constexpr int kUsageError = 2;
} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"dropzone: the game, headless and deterministic"};
    app.set_version_flag("--version", std::string("dropzone ") + DZ_VERSION);
    app.require_subcommand(0, 1);
    std::optional<std::filesystem::path> dataDir;
    app.add_option_function<std::string>(
           "--data-dir", [&](const std::string& dir) { dataDir = dir; }, "folder of the player's files on this device")
        ->type_name("DIR");
    // Takes everything after it as is, so that a value such as -5 is not read as an option.
    CLI::App* prefs =
        app.add_subcommand("prefs", "list | get KEY | set KEY int|float|string VALUE | delete KEY")->prefix_command();

    CLI::App* demo = app.add_subcommand("demo", "play a small scene for a few seconds, timeline on stdout");
    std::uint64_t demoSeed = 1;
    double demoSeconds = 4.0;
    int demoFps = 60;
    demo->add_option("--seed", demoSeed, "random seed");
    demo->add_option("--seconds", demoSeconds, "seconds of unscaled time")->check(CLI::Range(0.0, 3600.0));
    demo->add_option("--fps", demoFps, "frames per second")->check(CLI::Range(1, 1000));

    CLI::App* simulate = app.add_subcommand("simulate", "play a level headless and write its timeline");
    // --data-dir may also follow the subcommand.
    simulate->fallthrough();
    dz::app::SimulateOptions sim;
    simulate->add_option("--level", sim.level, "battle-royale or campaign")
        ->check(CLI::IsMember({"battle-royale", "campaign"}));
    simulate->add_option("--seed", sim.seed, "random seed (default 1)");
    simulate->add_option("--fps", sim.fps, "frames per second (default 60)")->check(CLI::Range(1, 1000));
    simulate->add_option("--seconds", sim.seconds, "stop after this much unscaled time (default 900)")
        ->check(CLI::Range(0.0, 86400.0));
    simulate->add_option_function<std::string>(
        "--script", [&](const std::string& file) { sim.script = file; }, "input script to play");
    simulate->add_flag("--autoplay", sim.autoplay, "play as a player would");
    simulate->add_option_function<std::string>(
        "--trace", [&](const std::string& file) { sim.trace = file; }, "timeline file (default stdout)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "dropzone: " << e.what() << "\n"
                  << "usage: dropzone [--data-dir DIR] [--version] simulate|demo|prefs ...  (dropzone --help)\n";
        return kUsageError;
    }
    if (prefs->parsed()) {
        return dz::RunPrefsCommand(prefs->remaining(), dz::ResolveDataFolder(dataDir), std::cout, std::cerr);
    }
    if (simulate->parsed()) {
        // The global --data-dir is the simulation's own; without it the run gets a fresh temporary folder.
        sim.dataDir = dataDir;
        return dz::app::RunSimulate(sim, std::cout, std::cerr);
    }
    if (demo->parsed()) {
        return dz::app::RunDemo(std::cout, demoSeed, demoSeconds, demoFps);
    }
    std::cout << app.help();
    return 0;
}
