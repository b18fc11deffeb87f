#include "app/Compare.hpp"
#include "app/Batch.hpp"
#include "app/MatchReport.hpp"
#include "app/Simulate.hpp"
#include "app/Sweep.hpp"
#include "platform/json/JsonValue.hpp"
#include "support/TempDir.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace dz::app {
namespace {

std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<SeedValue> Values(std::initializer_list<double> values, std::uint64_t firstSeed = 1)
{
    std::vector<SeedValue> out;
    for (double v : values) {
        out.push_back({firstSeed++, v});
    }
    return out;
}

TEST(CompareTest, TheIntervalIsThePercentilesOfTheResampledMeanDifference)
{
    struct Case {
        const char* what;
        std::vector<SeedValue> a;
        std::vector<SeedValue> b;
        double change;
        double low;
        double high;
        bool clear;
        std::size_t paired;
    };
    const Case cases[] = {
        // Every pair one higher: each resample's mean is 1.
        {"a constant rise", Values({1, 2, 3, 4}), Values({2, 3, 4, 5}), 1.0, 1.0, 1.0, true, 4},
        {"no change", Values({3, 1, 4, 1, 5}), Values({3, 1, 4, 1, 5}), 0.0, 0.0, 0.0, false, 5},
        // Differences 0, 0, 0, 10: a resample's mean is 2.5 per 10 drawn; all four 10s comes 0.4 % of the time,
        // three or more 5.1 %, none 31.6 %: the 2.5 % point is 0 and the 97.5 % point 7.5.
        {"one pair apart", Values({0, 0, 0, 0}), Values({0, 0, 0, 10}), 2.5, 0.0, 7.5, false, 4},
        // Differences 0, 0, 10: all three draws the 10 comes 3.7 % of the time, so the 97.5 % point is 10.
        {"all or nothing", Values({0, 0, 0}), Values({0, 0, 10}), 10.0 / 3.0, 0.0, 10.0, false, 3},
        // Seeds that match are paired; the others only count for the groups' means.
        {"partly paired", Values({50, 0, 0, 0, 0}), Values({5, 5, 5, 5}, 2), 5.0, 5.0, 5.0, true, 4},
        // No seed in common: the groups are resampled each on its own.
        {"unpaired", Values({0, 0, 0, 0}, 1), Values({1, 1, 1, 1}, 100), 1.0, 1.0, 1.0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FigureChange change = CompareFigure(c.a, c.b, 1);
        ASSERT_TRUE(change.change && change.low && change.high);
        EXPECT_DOUBLE_EQ(*change.change, c.change);
        EXPECT_DOUBLE_EQ(*change.low, c.low);
        EXPECT_DOUBLE_EQ(*change.high, c.high);
        EXPECT_EQ(change.clear, c.clear);
        EXPECT_EQ(change.paired, c.paired);
        // Seeded: the same again.
        FigureChange again = CompareFigure(c.a, c.b, 1);
        EXPECT_EQ(*again.low, *change.low);
        EXPECT_EQ(*again.high, *change.high);
    }
    // A figure one group never had has no difference to show.
    FigureChange none = CompareFigure({}, Values({1, 2}), 1);
    EXPECT_FALSE(none.a);
    EXPECT_FALSE(none.change);
    EXPECT_FALSE(none.clear);
}

// A match line with the figures compare reads.
std::string Line(std::uint64_t seed, const std::string& outcome, double time, const std::string& cause)
{
    std::ostringstream line;
    line << R"({"seed":)" << seed << R"(,"level":"battle-royale","outcome":")" << outcome
         << R"(","reason":"match-end","time":)" << time << R"(,"frames":)" << static_cast<int>(time * 60)
         << R"(,"landing":50,"kills":3,"pickups":0,"head_shots":1,"loot_boxes":1,"zone_stage":2,"cleared_at":null,)"
         << R"("landed_at":null,"death":)"
         << (cause.empty() ? std::string("null") : R"({"cause":")" + cause + R"(","at":[0,0]})")
         << R"(,"kill_places":[],"slowest_frame":{"frame":1,"calls":1}})";
    return line.str();
}

TEST(CompareTest, CompareReadsTwoFilesAndMarksOnlyTheClearDifferences)
{
    test::TempDir dir;
    std::ofstream(dir.Path() / "a.jsonl") << Line(1, "none", 100, "") << "\n"
                                          << Line(2, "none", 110, "") << "\n"
                                          << Line(3, "defeat", 120, "dog") << "\n"
                                          << Line(4, "none", 130, "") << "\n";
    // Every match 20 s longer; the same seed lost.
    std::ofstream(dir.Path() / "b.jsonl") << Line(4, "none", 150, "") << "\n"
                                          << Line(3, "defeat", 140, "dog") << "\n"
                                          << Line(2, "none", 130, "") << "\n"
                                          << Line(1, "none", 120, "") << "\n";
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunBatchCompare(dir.Path() / "a.jsonl", dir.Path() / "b.jsonl", out, err), kExitOk) << err.str();
    std::string table = out.str();
    EXPECT_NE(table.find("length s             115.0    135.0    +20.0   [+20.0, +20.0]         4  * clear"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("defeat %              25.0     25.0     +0.0   [+0.0, +0.0]           4\n"),
              std::string::npos)
        << table;
    EXPECT_EQ(table.find("* clear\n", table.find("defeat")), table.find("* clear\n"));

    // A file with a seed twice (a sweep's lines) or a line no batch wrote is refused, naming the place.
    std::ofstream(dir.Path() / "twice.jsonl") << Line(1, "none", 100, "") << "\n" << Line(1, "none", 100, "") << "\n";
    std::ofstream(dir.Path() / "bad.jsonl") << R"({"seed":1,"level":"battle-royale"})"
                                            << "\n";
    for (const char* name : {"twice.jsonl", "bad.jsonl", "missing.jsonl"}) {
        std::ostringstream o;
        std::ostringstream e;
        EXPECT_EQ(RunBatchCompare(dir.Path() / "a.jsonl", dir.Path() / name, o, e), kExitUsage) << name;
        EXPECT_NE(e.str().find(name), std::string::npos) << e.str();
    }
}

class SweepTest : public ::testing::Test {
  protected:
    BatchOptions Options(const std::string& name)
    {
        BatchOptions options;
        options.matches = 3;
        options.firstSeed = 4;
        options.jobs = 3;
        options.seconds = 400;
        options.out = dir.Path() / name;
        return options;
    }
    std::string Run(const BatchOptions& options)
    {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunBatch(options, out, err), kExitOk) << err.str();
        summary = out.str();
        return ReadAll(*options.out);
    }
    test::TempDir dir;
    std::string summary;
};

TEST_F(SweepTest, ASweepOfTwoValuesIsTheTwoBatchesWithSetAndItsShardsMergeToIt)
{
    BatchOptions sweep = Options("sweep.jsonl");
    sweep.sweeps = {{"enemy.damage", {7, 20}}};
    std::string swept = Run(sweep);
    std::string sweepSummary = summary;
    std::string each;
    for (double damage : {7.0, 20.0}) {
        BatchOptions one = Options("one.jsonl");
        one.sets = {{"enemy.damage", damage}};
        each += Run(one);
    }
    EXPECT_EQ(swept, each);
    EXPECT_NE(swept.find(R"("set":{"enemy.damage":20})"), std::string::npos);
    // The summary compares the second value with the first, the base.
    EXPECT_NE(sweepSummary.find("A: enemy.damage=7 (base, 3 matches)  B: enemy.damage=20 (3 matches)"),
              std::string::npos)
        << sweepSummary;

    // Shards cover the combinations and the seeds together; merged they are the whole sweep.
    std::vector<std::filesystem::path> shards;
    for (int k = 1; k <= 4; ++k) {
        BatchOptions part = Options("part" + std::to_string(k) + ".jsonl");
        part.sweeps = sweep.sweeps;
        part.shard = k;
        part.shards = 4;
        Run(part);
        shards.push_back(*part.out);
    }
    std::ostringstream merged;
    std::ostringstream err;
    ASSERT_EQ(RunBatchMerge(shards, dir.Path() / "merged.jsonl", merged, err), kExitOk) << err.str();
    EXPECT_EQ(ReadAll(dir.Path() / "merged.jsonl"), swept);
    EXPECT_EQ(merged.str(), sweepSummary);
}

TEST_F(SweepTest, EverySweepCombinationIsPlayedOnTheSameSeeds)
{
    std::vector<std::vector<content::TunableSet>> all =
        Combinations({{"player.health", 50}}, {{"enemy.damage", {7, 9}}, {"spawner.min_pause", {2, 3, 4}}});
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all.front(),
              (std::vector<content::TunableSet>{{"player.health", 50}, {"enemy.damage", 7}, {"spawner.min_pause", 2}}));
    EXPECT_EQ(all[4],
              (std::vector<content::TunableSet>{{"player.health", 50}, {"enemy.damage", 9}, {"spawner.min_pause", 3}}));
    Sweep parsed;
    EXPECT_EQ(ParseSweep("zone.damage=5,2.5,10", parsed), "");
    EXPECT_EQ(parsed.values, (std::vector<double>{5, 2.5, 10}));
    EXPECT_NE(ParseSweep("zone.damage=", parsed), "");
    EXPECT_NE(ParseSweep("zone.damage=5,,6", parsed), "");
}

// The autoplayed player mostly evades, so doubled damage shows only at 300 seeds (600 whole matches). Under the
// sanitizers those cost minutes on a small runner; there a change ten times as strong shows at 80 seeds.
#if defined(__SANITIZE_ADDRESS__)
#define DZ_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DZ_SANITIZED_BUILD 1
#endif
#endif
#ifdef DZ_SANITIZED_BUILD
constexpr int kComparedSeeds = 80;
constexpr int kRaisedDamage = 70;
#else
constexpr int kComparedSeeds = 300;
constexpr int kRaisedDamage = 14;
#endif

TEST_F(SweepTest, ABatchComparedWithItselfShowsNoClearDifferenceAndDoubledEnemyDamageClearlyMoreDefeats)
{
    BatchOptions base = Options("base.jsonl");
    base.matches = kComparedSeeds;
    base.firstSeed = 1;
    base.jobs = 0;
    base.seconds = 900;
    Run(base);
    BatchOptions doubled = base;
    doubled.out = dir.Path() / "doubled.jsonl";
    doubled.sets = {{"enemy.damage", kRaisedDamage}};
    Run(doubled);
    std::ostringstream self;
    std::ostringstream err;
    ASSERT_EQ(RunBatchCompare(*base.out, *base.out, self, err), kExitOk) << err.str();
    EXPECT_EQ(self.str().find("  * clear\n"), std::string::npos) << self.str();
    std::ostringstream change;
    ASSERT_EQ(RunBatchCompare(*base.out, *doubled.out, change, err), kExitOk) << err.str();
    std::string table = change.str();
    std::size_t row = table.find("defeat %");
    ASSERT_NE(row, std::string::npos);
    std::string defeats = table.substr(row, table.find('\n', row) - row);
    EXPECT_NE(defeats.find("* clear"), std::string::npos) << table;
    EXPECT_NE(defeats.find("    +"), std::string::npos) << defeats;
}

TEST(ClearedTest, AReportEndsWhereTheBattleRoyaleWasClearedAndAPlainRunPlaysOnToThePanel)
{
    // Seed 1 clears the map and lives.
    SimulateOptions sim;
    sim.seed = 1;
    sim.seconds = 900;
    sim.autoplay = true;
    sim.report = true;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunSimulate(sim, out, err), kExitOk) << err.str();
    std::string why;
    std::optional<JsonValue> line = JsonValue::Parse(out.str(), why);
    ASSERT_TRUE(line) << why;
    EXPECT_EQ(*line->Find("reason")->AsString(), "cleared") << out.str();
    EXPECT_EQ(*line->Find("outcome")->AsString(), "none");
    ASSERT_TRUE(line->Find("cleared_at")->AsNumber()) << out.str();
    double clearedAt = *line->Find("cleared_at")->AsNumber();
    EXPECT_EQ(*line->Find("time")->AsNumber(), clearedAt);
    EXPECT_LT(clearedAt, 600.0);
    EXPECT_EQ(*line->Find("kills")->AsInteger(), 20);
    EXPECT_EQ(MatchLineProblem(*line), "");

    // The timeline of the same seed goes on: the player ends the cleared match and reads the panel.
    sim.report = false;
    std::ostringstream timeline;
    ASSERT_EQ(RunSimulate(sim, timeline, err), kExitOk) << err.str();
    std::string text = timeline.str();
    std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
    EXPECT_NE(last.find(R"("reason":"match-end","outcome":"victory")"), std::string::npos) << last;

    // The campaign has a victory of its own: no clearing there.
    sim.level = "campaign";
    sim.report = true;
    sim.seconds = 120;
    std::ostringstream campaign;
    ASSERT_EQ(RunSimulate(sim, campaign, err), kExitOk) << err.str();
    EXPECT_NE(campaign.str().find(R"("cleared_at":null)"), std::string::npos) << campaign.str();
}

} // namespace
} // namespace dz::app
