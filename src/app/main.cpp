#include "app/PrefsCommand.hpp"
#include "platform/prefs/PreferenceStore.hpp"

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>

int main(int argc, char** argv)
{
    CLI::App app{"dropzone: the game, headless and deterministic"};
    app.set_version_flag("--version", std::string("dropzone ") + DZ_VERSION);
    std::optional<std::filesystem::path> dataDir;
    app.add_option_function<std::string>(
           "--data-dir", [&](const std::string& dir) { dataDir = dir; }, "folder of the player's files on this device")
        ->type_name("DIR");
    // Takes everything after it as is, so that a value such as -5 is not read as an option.
    CLI::App* prefs =
        app.add_subcommand("prefs", "list | get KEY | set KEY int|float|string VALUE | delete KEY")->prefix_command();
    CLI11_PARSE(app, argc, argv);
    if (prefs->parsed()) {
        return dz::RunPrefsCommand(prefs->remaining(), dz::ResolveDataFolder(dataDir), std::cout, std::cerr);
    }
    return 0;
}
