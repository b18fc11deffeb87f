#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dz::app {

// The keys the window's size is kept under in the player's preference store.
inline constexpr const char* kWindowWidthKey = "WindowWidth";
inline constexpr const char* kWindowHeightKey = "WindowHeight";

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// The size the window had when the player last closed it, from the data folder's preference store read as
// `prefs list` reads it (nothing written, nothing traced). Nothing when there is no folder, no store, no size or
// a size no window can have.
std::optional<WindowSize> ReadWindowSize(const std::filesystem::path& dataFolder);

// Keeps the size in the store, on a store of its own rather than the World's: the window is closed and the
// World gone when this runs, so the game's timeline never holds the line. False, with why, when it could not be
// committed.
bool WriteWindowSize(const std::filesystem::path& dataFolder, WindowSize size, std::string& why);

} // namespace dz::app
