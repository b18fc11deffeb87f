#include "app/Batch.hpp"
#include "app/MatchReport.hpp"
#include "app/Simulate.hpp"
#include "support/TempDir.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace dz::app {
namespace {

// Short matches: long enough to land, so the lines carry more than the time.
constexpr double kSeconds = 40.0;
constexpr int kFps = 30;

std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BatchTest : public ::testing::Test {
  protected:
    BatchOptions Options(int matches, int jobs, const std::string& name)
    {
        BatchOptions options;
        options.matches = matches;
        options.firstSeed = 5;
        options.jobs = jobs;
        options.seconds = kSeconds;
        options.fps = kFps;
        options.out = dir.Path() / name;
        return options;
    }
    test::TempDir dir;
};

TEST_F(BatchTest, EachLineIsWhatSimulateReportsForItsSeed)
{
    std::ostringstream summary;
    std::ostringstream errors;
    ASSERT_EQ(RunBatch(Options(3, 3, "lines.jsonl"), summary, errors), kExitOk) << errors.str();
    std::string expected;
    for (std::uint64_t seed : {5U, 6U, 7U}) {
        SimulateOptions sim;
        sim.seed = seed;
        sim.seconds = kSeconds;
        sim.fps = kFps;
        sim.autoplay = true;
        sim.report = true;
        std::ostringstream out;
        ASSERT_EQ(RunSimulate(sim, out, errors), kExitOk) << errors.str();
        expected += out.str();
    }
    EXPECT_EQ(ReadAll(dir.Path() / "lines.jsonl"), expected);
    EXPECT_NE(expected.find("\"seed\":6,\"level\":\"battle-royale\""), std::string::npos) << expected;
    EXPECT_NE(expected.find("\"reason\":\"time\""), std::string::npos) << expected;
    EXPECT_NE(summary.str().find("matches:  3"), std::string::npos) << summary.str();
}

TEST_F(BatchTest, OneJobAndFourGiveTheSameOutput)
{
    std::ostringstream one;
    std::ostringstream four;
    std::ostringstream errors;
    ASSERT_EQ(RunBatch(Options(6, 1, "one.jsonl"), one, errors), kExitOk) << errors.str();
    ASSERT_EQ(RunBatch(Options(6, 4, "four.jsonl"), four, errors), kExitOk) << errors.str();
    EXPECT_EQ(one.str(), four.str());
    EXPECT_EQ(ReadAll(dir.Path() / "one.jsonl"), ReadAll(dir.Path() / "four.jsonl"));
}

TEST_F(BatchTest, ShardsMergedAreTheWholeRun)
{
    std::ostringstream whole;
    std::ostringstream errors;
    ASSERT_EQ(RunBatch(Options(5, 2, "whole.jsonl"), whole, errors), kExitOk) << errors.str();
    std::vector<std::filesystem::path> parts;
    for (int k = 1; k <= 3; ++k) {
        BatchOptions options = Options(5, 2, "part" + std::to_string(k) + ".jsonl");
        options.shard = k;
        options.shards = 3;
        std::ostringstream ignored;
        ASSERT_EQ(RunBatch(options, ignored, errors), kExitOk) << errors.str();
        parts.push_back(*options.out);
    }
    // Each shard on its own differs from the whole; merged, they are it.
    EXPECT_NE(ReadAll(parts[0]), ReadAll(dir.Path() / "whole.jsonl"));
    std::ostringstream merged;
    ASSERT_EQ(RunBatchMerge(parts, dir.Path() / "merged.jsonl", merged, errors), kExitOk) << errors.str();
    EXPECT_EQ(ReadAll(dir.Path() / "merged.jsonl"), ReadAll(dir.Path() / "whole.jsonl"));
    EXPECT_EQ(merged.str(), whole.str());
}

TEST_F(BatchTest, BadOptionsAreUsageErrors)
{
    struct Case {
        const char* name;
        void (*change)(BatchOptions&);
    };
    const Case cases[] = {
        {"no matches", [](BatchOptions& o) { o.matches = 0; }},
        {"level", [](BatchOptions& o) { o.level = "arena"; }},
        {"jobs", [](BatchOptions& o) { o.jobs = -1; }},
        {"fps", [](BatchOptions& o) { o.fps = 10; }},
        {"seconds", [](BatchOptions& o) { o.seconds = -1; }},
        {"shard", [](BatchOptions& o) { o.shard = 4, o.shards = 3; }},
    };
    for (const Case& c : cases) {
        BatchOptions options = Options(1, 1, "x.jsonl");
        c.change(options);
        std::ostringstream out;
        std::ostringstream errors;
        EXPECT_EQ(RunBatch(options, out, errors), kExitUsage) << c.name;
        EXPECT_FALSE(errors.str().empty()) << c.name;
    }
    int k = 0;
    int n = 0;
    EXPECT_TRUE(ParseShard("2/3", k, n));
    EXPECT_EQ(k, 2);
    EXPECT_EQ(n, 3);
    for (const char* bad : {"0/3", "4/3", "3", "1/", "/2", "a/b", "1/2x", "-1/2"}) {
        EXPECT_FALSE(ParseShard(bad, k, n)) << bad;
    }
    std::ostringstream out;
    std::ostringstream errors;
    EXPECT_EQ(RunBatchMerge({dir.Path() / "missing.jsonl"}, std::nullopt, out, errors), kExitUsage);
    std::ofstream(dir.Path() / "junk.jsonl") << "not json\n";
    EXPECT_EQ(RunBatchMerge({dir.Path() / "junk.jsonl"}, std::nullopt, out, errors), kExitUsage);
}

TEST(MatchReportTest, ReadsLandingKillsAndPickupsOffTheTimeline)
{
    MatchReport report;
    for (const char* line : {
             R"({"t":1.0000,"rt":1.0000,"f":60,"ev":"active","obj":"SafeAreas","id":3,"value":false})",
             R"({"t":31.5000,"rt":31.5000,"f":1890,"ev":"active","obj":"SafeAreas","id":3,"value":true})",
             R"({"t":40.0000,"rt":40.0000,"f":2400,"ev":"active","obj":"SafeAreas","id":3,"value":true})",
             R"({"t":50.0000,"rt":50.0000,"f":3000,"ev":"log","level":"info","text":"Picked up AmmoPickup"})",
             R"({"t":55.0000,"rt":55.0000,"f":3300,"ev":"text","obj":"KilledEnemyText","id":9,"value":"1"})",
             R"({"t":60.0000,"rt":60.0000,"f":3600,"ev":"text","obj":"KilledEnemyText","id":9,"value":"2"})",
             R"({"t":61.0000,"rt":61.0000,"f":3660,"ev":"log","level":"info","text":"Picked up RiflePickup"})",
         }) {
        report.Observe(line);
    }
    report.Finish("match-end", "victory", 90.0, 5400);
    EXPECT_EQ(report.Line(7, "campaign"), R"({"seed":7,"level":"campaign","outcome":"victory","reason":"match-end",)"
                                          R"("time":90,"frames":5400,"landing":31.5,"kills":2,"pickups":2})");
}

} // namespace
} // namespace dz::app
