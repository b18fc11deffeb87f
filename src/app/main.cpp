#include <CLI/CLI.hpp>
#include <iostream>

int main(int argc, char** argv)
{
    CLI::App app{"dropzone: the game, headless and deterministic"};
    app.set_version_flag("--version", std::string("dropzone ") + DZ_VERSION);
    CLI11_PARSE(app, argc, argv);
    return 0;
}
