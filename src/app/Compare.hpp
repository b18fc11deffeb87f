#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dz::app {

// One match's value of a figure, with the seed it was played on.
struct SeedValue {
    std::uint64_t seed = 0;
    double value = 0.0;
};

// A figure of group B against base group A: each group's mean, B's mean less A's, and the 95 % interval of that
// difference by bootstrap. Matches of the same seed in both groups are paired (common random numbers: the
// difference is the values', not the seeds'); with fewer than two pairs the groups are resampled each on its own.
struct FigureChange {
    std::optional<double> a;
    std::optional<double> b;
    std::optional<double> change;
    std::optional<double> low;
    std::optional<double> high;
    std::size_t paired = 0;
    // The interval leaves zero out: the difference is not chance.
    bool clear = false;
};

inline constexpr int kBootstrapResamples = 2000;

// Seeded: the same samples give the same interval every time.
FigureChange CompareFigure(const std::vector<SeedValue>& a, const std::vector<SeedValue>& b,
                           std::uint64_t bootstrapSeed);

// The figures of a batch a designer compares: the defeat rate, each death cause's rate, the match length, kills,
// head shots, landing time, the share of matches that opened a loot box, the zone stage reached and the share
// cleared. Rates are in % of matches.
const std::vector<std::string>& FigureNames();
// Each figure's values over match lines (error lines left out), in FigureNames' order.
std::vector<std::vector<SeedValue>> FigureValues(const std::vector<std::string>& lines);

// Every figure of b against a, in FigureNames' order: what the table of the two groups prints.
std::vector<FigureChange> CompareFigures(const std::vector<std::string>& a, const std::vector<std::string>& b);

// The table of every figure of b against a; title names the two groups.
void PrintComparison(const std::vector<std::string>& a, const std::vector<std::string>& b, const std::string& title,
                     std::ostream& out);

// A sweep's lines by their "set" (in order of first appearance): each group after the first against the first.
// Nothing is printed for lines of one group.
void PrintSweepComparison(const std::vector<std::string>& lines, std::ostream& out);

// The lines of each group: its label ("enemy.damage=9", "" for lines without a set), its values by name in the
// line's order, and its lines.
struct LineGroup {
    std::string label;
    std::vector<std::pair<std::string, double>> set;
    std::vector<std::string> lines;
};
std::vector<LineGroup> GroupBySet(const std::vector<std::string>& lines);

// `dropzone batch compare A B`.
int RunBatchCompare(const std::filesystem::path& a, const std::filesystem::path& b, std::ostream& out,
                    std::ostream& err);

} // namespace dz::app
