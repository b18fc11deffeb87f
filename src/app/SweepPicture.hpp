#pragma once

#include "platform/image/RgbImage.hpp"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace dz::app {

// The marks of a sweep's picture.
inline constexpr Rgb kSweepInterval{70, 95, 150};
// A difference from the base whose interval leaves out zero.
inline constexpr Rgb kSweepClear{235, 110, 0};
inline constexpr Rgb kSweepBase{30, 30, 30};
inline constexpr Rgb kSweepBaseLine{150, 150, 150};

// One combination in a figure's panel: its point and, against the base, its 95 % interval.
struct SweepMark {
    std::string label;
    // Its column's middle in the picture.
    int x = 0;
    bool base = false;
    // The base's value plus the paired difference (the combination's own mean when every seed is paired); nothing
    // when the combination has no value of the figure.
    std::optional<double> value;
    // The interval of the difference from the base, carried to the base's value: the bar crosses the base's line
    // exactly when the difference is not clear.
    std::optional<double> low;
    std::optional<double> high;
    bool clear = false;
};

// A figure's panel: its plotting area in pixels and the values it spans from bottom to top.
struct SweepPanel {
    std::string figure;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    double lowest = 0.0;
    double highest = 1.0;
    std::vector<SweepMark> marks;

    // The row of a value.
    int Y(double value) const;
};

struct SweepChart {
    int width = 0;
    int height = 0;
    // What lies along the bottom: the swept name, or the names of the combinations' values.
    std::string axis;
    // One swept name: its values on a number line; otherwise each combination a column in order.
    bool numeric = false;
    std::vector<SweepPanel> panels;
};

// The chart of a sweep's lines (grouped by their "set", the first group the base): a panel per figure of the
// comparison, leaving out the death causes that no match met. Nothing for lines of one group.
std::optional<SweepChart> PlanSweepPicture(const std::vector<std::string>& lines);

// The chart drawn: each panel's figure against the combinations, its text in the interface's font when there is
// one to read.
RgbImage DrawSweepChart(const SweepChart& chart);

} // namespace dz::app
