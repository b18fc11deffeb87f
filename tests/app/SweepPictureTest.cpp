/*
 * Tests the chart of a parameter sweep, from made-up match lines up to the PNG a batch writes.
 * Line and SweepLines write result lines whose changes are known beforehand; PlanSweepPicture
 * turns them into panels of marks, and DrawSweepChart turns the plan into pixels. The plan is held
 * against GroupBySet and CompareFigures, so the chart and the comparison have to agree, and pixels
 * are looked up at the places the plan gives. The last test runs whole and sharded batches and
 * checks the pictures they leave on disk.
 */
#include "app/SweepPicture.hpp"
#include "app/Batch.hpp"
#include "app/BatchPicture.hpp"
#include "app/Compare.hpp"
#include "app/Simulate.hpp"
#include "platform/image/RgbImage.hpp"
#include "support/TempDir.hpp"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace dz::app {
namespace {

// Binary mode keeps newline translation out, so that two PNGs can be compared byte for byte.
std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A match line of a sweep with the figures the chart reads.
std::string Line(int seed, const std::string& set, int kills, bool dogKilled, double time)
{
    std::ostringstream s;
    // The set goes in unquoted because it is already a JSON object. dogKilled settles outcome,
    // reason and death together, so a line cannot report a defeat without its cause.
    s << R"({"seed":)" << seed << R"(,"level":"battle-royale","outcome":")" << (dogKilled ? "defeat" : "none")
      << R"(","reason":")" << (dogKilled ? "death" : "time") << R"(","time":)" << time << R"(,"landing":50.5,"kills":)"
      << kills << R"(,"head_shots":1,"loot_boxes":1,"zone_stage":2)"
      << R"(,"cleared_at":null,"death":)" << (dogKilled ? R"({"cause":"dog","at":[1,2]})" : "null") << R"(,"set":)"
      << set << "}";
    return s.str();
}

// Twelve seeds on each of three values, the base (14) first: 7 changes the kills by chance only (one up, one
// down, the rest alike); 28 takes two or three kills off every seed, and one more match dies to a dog.
std::vector<std::string> SweepLines()
{
    std::vector<std::string> lines;
    // 14 leads because the first set met becomes the base, whatever its value.
    for (int damage : {14, 7, 28}) {
        std::string set = R"({"enemy.damage":)" + std::to_string(damage) + "}";
        for (int seed = 1; seed <= 12; ++seed) {
            // Kills run 11, 12, 13, 10 and round again, a mean of 11.5 over the twelve seeds.
            int kills = 10 + seed % 4;
            if (damage == 7) {
                // Seed 3 goes from 13 to 15 and seed 8 from 10 to 8, so the mean stays at 11.5.
                kills += seed == 3 ? 2 : (seed == 8 ? -2 : 0);
            }
            if (damage == 28) {
                // Odd seeds lose 3 and even seeds 2, so the mean falls by 2.5 to 9. The change has
                // the same sign on every seed, which sets it apart from chance.
                kills -= 2 + seed % 2;
            }
            // Seed 5 dies to the dog under all three values, 1 match in 12; 28 adds seed 6, making
            // 2 in 12.
            bool dog = seed == 5 || (damage == 28 && seed == 6);
            lines.push_back(Line(seed, set, kills, dog, 200.0 + seed));
        }
    }
    return lines;
}

std::size_t FigureIndex(const std::string& figure)
{
    // A name that is not listed gives names.size(), one past the last figure, which must not be
    // used as an index.
    const std::vector<std::string>& names = FigureNames();
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), figure) - names.begin());
}

TEST(SweepPictureTest, EachFigureHasAPanelWithTheSummarysIntervalsDrawnAndTheClearOnesHighlighted)
{
    std::vector<std::string> lines = SweepLines();
    std::optional<SweepChart> chart = PlanSweepPicture(lines);
    ASSERT_TRUE(chart);
    EXPECT_TRUE(chart->numeric);
    EXPECT_EQ(chart->axis, "enemy.damage");
    // Every figure of the comparison, but the death causes no match met.
    std::vector<std::string> figures;
    for (const SweepPanel& p : chart->panels) {
        figures.push_back(p.figure);
    }
    // The order counts as well as the names: panels[3] is taken to be the kills further down.
    EXPECT_EQ(figures, (std::vector<std::string>{"defeat %", "death dog %", "length s", "kills", "head shots",
                                                 "landing s", "loot box %", "zone stage", "cleared %"}));
    RgbImage image = DrawSweepChart(*chart);
    EXPECT_EQ(image.Width(), chart->width);
    EXPECT_EQ(image.Height(), chart->height);

    std::vector<LineGroup> groups = GroupBySet(lines);
    ASSERT_EQ(groups.size(), 3u);
    // Both comparisons have the base group on their first side, so c.a is the base's figure and
    // low and high are differences from it.
    std::vector<std::vector<FigureChange>> summary = {CompareFigures(groups[0].lines, groups[1].lines),
                                                      CompareFigures(groups[0].lines, groups[2].lines)};
    int clearBars = 0;
    int plainBars = 0;
    for (const SweepPanel& panel : chart->panels) {
        SCOPED_TRACE(panel.figure);
        // Marks keep the order in which the sets were met, 14, 7, 28, while their x follows the
        // value.
        ASSERT_EQ(panel.marks.size(), 3u);
        // The values in order along a number line, 14 a third of the way from 7 to 28 though it came first.
        const SweepMark& base = panel.marks[0];
        EXPECT_TRUE(base.base);
        EXPECT_EQ(base.label, "14");
        // (14 - 7) / (28 - 7) is a third; the tolerance leaves room for x being rounded to whole
        // pixels.
        double third = double(base.x - panel.marks[1].x) / double(panel.marks[2].x - panel.marks[1].x);
        EXPECT_NEAR(third, 1.0 / 3.0, 0.02);
        EXPECT_LT(panel.marks[1].x, base.x);
        EXPECT_EQ(image.At(base.x, panel.Y(*base.value)), kSweepBase);
        std::size_t f = FigureIndex(panel.figure);
        for (std::size_t g = 1; g < 3; ++g) {
            const FigureChange& c = summary[g - 1][f];
            const SweepMark& m = panel.marks[g];
            // Stops the test here if an end is absent, since the lines below dereference all
            // three.
            ASSERT_TRUE(c.low && m.low && m.high);
            EXPECT_DOUBLE_EQ(*base.value, *c.a);
            // The comparison gives the interval as a change, the chart in the figure's own units,
            // so the base is added. For the kills of 28 that is 11.5 plus ends lying around -2.5.
            EXPECT_DOUBLE_EQ(*m.low, *c.a + *c.low);
            EXPECT_DOUBLE_EQ(*m.high, *c.a + *c.high);
            EXPECT_EQ(m.clear, c.clear);
            Rgb colour = c.clear ? kSweepClear : kSweepInterval;
            // The caps at the interval's ends, wider than the point and the bar.
            EXPECT_EQ(image.At(m.x + 5, panel.Y(*m.low)), colour);
            EXPECT_EQ(image.At(m.x - 5, panel.Y(*m.high)), colour);
            EXPECT_EQ(image.At(m.x, panel.Y(*m.value)), colour);
            (c.clear ? clearBars : plainBars)++;
        }
    }
    // 28's kills are clearly down, 7's are not.
    const SweepPanel& kills = chart->panels[3];
    EXPECT_TRUE(kills.marks[2].clear);
    EXPECT_FALSE(kills.marks[1].clear);
    // Even the top end of the interval stays below the base's 11.5, which is what makes the change
    // clear.
    EXPECT_LT(*kills.marks[2].high, *kills.marks[0].value);
    EXPECT_EQ(image.At(kills.marks[2].x + 5, kills.Y(*kills.marks[2].low)), kSweepClear);
    EXPECT_EQ(image.At(kills.marks[1].x + 5, kills.Y(*kills.marks[1].low)), kSweepInterval);
    // Both kinds must occur, or the loop would have tried only one of the two colours.
    EXPECT_GT(clearBars, 0);
    EXPECT_GT(plainBars, 0);
}

TEST(SweepPictureTest, SeveralSweptNamesAreColumnsInTheCombinationsOrderLabelledByTheirValues)
{
    std::vector<std::string> lines;
    // player.health is 50 in all three sets, so just two names vary.
    const std::vector<std::string> sets = {R"({"player.health":50,"enemy.damage":7,"zone.damage":1})",
                                           R"({"player.health":50,"enemy.damage":7,"zone.damage":5})",
                                           R"({"player.health":50,"enemy.damage":21,"zone.damage":1})"};
    for (const std::string& set : sets) {
        for (int seed = 1; seed <= 4; ++seed) {
            lines.push_back(Line(seed, set, 10 + seed, false, 100.0));
        }
    }
    std::optional<SweepChart> chart = PlanSweepPicture(lines);
    ASSERT_TRUE(chart);
    EXPECT_FALSE(chart->numeric);
    // The fixed value is no part of the axis.
    EXPECT_EQ(chart->axis, "enemy.damage, zone.damage");
    const SweepPanel& panel = chart->panels.front();
    ASSERT_EQ(panel.marks.size(), 3u);
    EXPECT_EQ(panel.marks[0].label, "7, 1");
    EXPECT_EQ(panel.marks[1].label, "7, 5");
    EXPECT_EQ(panel.marks[2].label, "21, 1");
    EXPECT_LT(panel.marks[0].x, panel.marks[1].x);
    // Two names have no common number line, so the columns stand evenly apart, give or take a
    // pixel of rounding.
    EXPECT_NEAR(panel.marks[1].x - panel.marks[0].x, panel.marks[2].x - panel.marks[1].x, 1);

    // The lines of one set are no sweep: they draw the map and histogram.
    lines.resize(4);
    // Four lines are left, seeds 1 to 4 of the first set, so there is a single group and no plan.
    EXPECT_FALSE(PlanSweepPicture(lines));
}

TEST(SweepPictureTest, ASweepsBatchAndTheMergeOfItsShardsDrawTheSweepsChartAndAPlainBatchItsMap)
{
    test::TempDir dir;
    BatchOptions options;
    options.matches = 3;
    options.firstSeed = 4;
    options.jobs = 3;
    options.seconds = 60;
    options.sweeps = {{"enemy.damage", {7, 21}}};
    options.out = dir.Path() / "sweep.jsonl";
    options.picture = dir.Path() / "sweep.png";
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunBatch(options, out, err), kExitOk) << err.str();
    std::vector<std::string> lines;
    std::ifstream in(*options.out);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // The chart is planned afresh from the lines on disk, and the PNG the batch drew has to match
    // it in size and in the base's pixel.
    std::optional<SweepChart> chart = PlanSweepPicture(lines);
    ASSERT_TRUE(chart);
    std::string why;
    std::optional<RgbImage> picture = RgbImage::ReadPng(*options.picture, why);
    ASSERT_TRUE(picture) << why;
    EXPECT_EQ(picture->Width(), chart->width);
    EXPECT_EQ(picture->Height(), chart->height);
    const SweepPanel& first = chart->panels.front();
    EXPECT_EQ(picture->At(first.marks[0].x, first.Y(*first.marks[0].value)), kSweepBase);

    std::vector<std::filesystem::path> shards;
    for (int k = 1; k <= 2; ++k) {
        BatchOptions part = options;
        part.shard = k;
        part.shards = 2;
        // part is a copy of options, so without this a shard would write over the picture that the
        // merged one is compared with.
        part.picture.reset();
        part.out = dir.Path() / ("part" + std::to_string(k) + ".jsonl");
        ASSERT_EQ(RunBatch(part, out, err), kExitOk) << err.str();
        shards.push_back(*part.out);
    }
    ASSERT_EQ(RunBatchMerge(shards, std::nullopt, out, err, dir.Path() / "merged.png"), kExitOk) << err.str();
    // This has to come before the next batch, which writes to the same picture path.
    EXPECT_EQ(ReadAll(dir.Path() / "merged.png"), ReadAll(*options.picture));

    // One value is one set: the usual map and histogram.
    options.sweeps = {{"enemy.damage", {21}}};
    ASSERT_EQ(RunBatch(options, out, err), kExitOk) << err.str();
    picture = RgbImage::ReadPng(*options.picture, why);
    ASSERT_TRUE(picture) << why;
    EXPECT_EQ(picture->Width(), kPictureWidth);
    EXPECT_EQ(picture->Height(), kPictureHeight);
}

} // namespace
} // namespace dz::app
