#pragma once

#include "app/Simulate.hpp"

#include "platform/render/WindowEvent.hpp"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <vector>

namespace dz::app {

struct PlayOptions {
    // The level, seed, start scene and data folder, as simulate takes them; its time limit is `at`.
    SimulateOptions game;
    bool offscreen = false;
    std::optional<std::filesystem::path> screenshot;
    double at = 0.0;
    int width = 640;
    int height = 360;
    // --width or --height was given: the window opens at that size, not at the one the player left it at.
    bool sizeGiven = false;
    // The player's input written as an input script when the window closes.
    std::optional<std::filesystem::path> record;
    // In place of a window's events: the window's way of playing, with each frame drawn offscreen (tests).
    std::function<std::vector<WindowEvent>(World&)> events;
};

inline constexpr int kExitNoRenderer = 5;

// `dropzone play`: the same World on the same frame loop as simulate, drawn. In a window it plays until the
// window closes (or the game quits), the player's input played through a WindowSession. Offscreen with a
// screenshot it plays headless to `at` seconds of unscaled time and writes a picture of that frame.
int RunPlay(const PlayOptions& options, std::ostream& out, std::ostream& err);

} // namespace dz::app
