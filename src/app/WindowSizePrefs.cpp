/*
 * Keeps the window's width and height as two integers in the data folder's preference file.
 * Reading and writing each build a short-lived store with its own clock, timeline and log, and
 * both apply the same bounds, so a size accepted for writing also passes on reading.
 */
#include "app/WindowSizePrefs.hpp"

#include "platform/log/Log.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/time/GameClock.hpp"
#include "platform/trace/Timeline.hpp"

namespace dz::app {

namespace {

// The same bounds as --width and --height take.
constexpr int kLargest = 8192;

bool Fits(int side)
{
    return side >= 1 && side <= kLargest;
}

} // namespace

std::optional<WindowSize> ReadWindowSize(const std::filesystem::path& dataFolder)
{
    if (dataFolder.empty()) {
        return std::nullopt;
    }
    // With the error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    std::filesystem::path file = dataFolder / kPreferencesFileName;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    // Each object is built on the one before it, so this order matters.
    GameClock clock;
    Timeline timeline(clock);
    Log log(timeline);
    log.SetEcho(false);
    PreferenceStore store(log, timeline);
    if (!store.OpenForReading(file) || !store.HasKey(kWindowWidthKey) || !store.HasKey(kWindowHeightKey)) {
        return std::nullopt;
    }
    WindowSize size{store.GetInt(kWindowWidthKey), store.GetInt(kWindowHeightKey)};
    if (!Fits(size.width) || !Fits(size.height)) {
        return std::nullopt;
    }
    return size;
}

bool WriteWindowSize(const std::filesystem::path& dataFolder, WindowSize size, std::string& why)
{
    // An empty folder would leave a bare file name, resolved against the working directory.
    if (dataFolder.empty() || !Fits(size.width) || !Fits(size.height)) {
        why = "no data folder or no size";
        return false;
    }
    GameClock clock;
    Timeline timeline(clock);
    Log log(timeline);
    log.SetEcho(false);
    PreferenceStore store(log, timeline);
    if (!store.Open(dataFolder / kPreferencesFileName)) {
        why = "the preferences cannot be opened";
        return false;
    }
    // When the width fails, the height is not attempted.
    if (!store.SetInt(kWindowWidthKey, size.width) || !store.SetInt(kWindowHeightKey, size.height)) {
        why = "the preferences cannot be written";
        return false;
    }
    return true;
}

} // namespace dz::app
