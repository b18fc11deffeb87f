#pragma once

#include "app/MatchReport.hpp"
#include "platform/image/RgbImage.hpp"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace dz::app {

// Where the map of a level lies in the batch's picture: world x grows to the right, world z upwards (north up),
// the level's ground filling a square of `size` pixels from (left, top).
struct MapFrame {
    double minX = -1.0;
    double maxX = 1.0;
    double minZ = -1.0;
    double maxZ = 1.0;
    int left = 0;
    int top = 0;
    int size = 1;

    // The pixel of a place; nothing when the place lies off the map.
    std::optional<std::pair<int, int>> Pixel(const MapPoint& at) const;
};

// The marks of the picture, each drawn in one colour of its own that no part of the map has.
inline constexpr Rgb kKillMark{255, 196, 0};
inline constexpr Rgb kLandingMark{30, 110, 255};
inline constexpr Rgb kDeathMark{230, 20, 30};
// The histogram's bars by how the match ended.
inline constexpr Rgb kDefeatBar{200, 60, 50};
inline constexpr Rgb kVictoryBar{60, 170, 80};
inline constexpr Rgb kOtherBar{140, 140, 150};

inline constexpr int kPictureWidth = 960;
inline constexpr int kPictureHeight = 560;

// The frame of a level's map in the picture, from the level's ground.
MapFrame MapFrameOf(const std::string& level);

// `--picture`: the level's map from above with where enemies fell (small yellow dots), where players landed (blue
// squares) and died (red crosses), drawn in that order, and beside it a histogram of the match lengths, each bar
// split by the outcome (red defeat, green victory, grey none). Error lines carry no places and are left out.
// The lines of a sweep (more than one "set" among them) draw the sweep's chart instead (SweepPicture.hpp).
// False (with a line on err) when the picture cannot be written.
bool DrawBatchPicture(const std::vector<std::string>& lines, const std::string& level,
                      const std::filesystem::path& file, std::ostream& err);

} // namespace dz::app
