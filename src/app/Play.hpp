#pragma once

#include "app/Simulate.hpp"

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace dz::app {

struct PlayOptions {
    // The level, seed, start scene and data folder, as simulate takes them; its time limit is `at`.
    SimulateOptions game;
    bool offscreen = false;
    std::optional<std::filesystem::path> screenshot;
    double at = 0.0;
    int width = 640;
    int height = 360;
};

inline constexpr int kExitNoRenderer = 5;

// `dropzone play`: the same World on the same frame loop as simulate, drawn. Offscreen it plays headless to
// `at` seconds of unscaled time and writes a picture of that frame.
int RunPlay(const PlayOptions& options, std::ostream& out, std::ostream& err);

} // namespace dz::app
