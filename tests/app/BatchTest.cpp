/*
 * Plays batches of seeded autoplay matches and checks the JSON lines, summaries, pictures and exit
 * codes that come out of them. A BatchOptions goes through RunBatch, which writes a line per
 * match; those lines are compared with RunSimulate for the same seeds, with other job counts and
 * shards, and with what RunBatchMerge makes of them. Faults are put into a level through the setUp
 * hook, which sees a match's world before its level is built. Later tests skip the playing and
 * feed handwritten lines or timeline events to the merge, the summary and the MatchReport. Output
 * files live in a TempDir per test.
 */
#include "app/Batch.hpp"
#include "app/BatchPicture.hpp"
#include "app/MatchReport.hpp"
#include "app/Simulate.hpp"
#include "content/BuildList.hpp"
#include "match/StatusBar.hpp"
#include "match/myGameManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/image/RgbImage.hpp"
#include "platform/json/JsonValue.hpp"
#include "platform/kit/CombatKit.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/nav/NavMeshCache.hpp"
#include "support/TempDir.hpp"

#include <atomic>
#include <cmath>
#include <csignal>
#include <limits>
#include <mutex>
#include <set>
#include <stdexcept>

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace dz::app {
namespace {

// Short matches: long enough to land, so the lines carry more than the time.
constexpr double kSeconds = 40.0;
// At this rate a match of 40 s takes 1200 frames. The frame rate is part of what decides a match,
// so the simulate runs that are compared with a batch have to use the same one.
constexpr int kFps = 30;

// Returns the whole file with its line ends, so comparisons made with it are byte for byte. A file
// that cannot be opened reads as empty text.
std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> LinesOf(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A line that does not parse is recorded as a failure together with the parser's reason, and the
// caller gets a default JsonValue to carry on with.
JsonValue Parsed(const std::string& line)
{
    std::string why;
    std::optional<JsonValue> value = JsonValue::Parse(line, why);
    EXPECT_TRUE(value) << why << ": " << line;
    return value ? *value : JsonValue();
}

// A part a test adds to the battle royale: it goes wrong once the player is on the ground, in the way asked.
class LevelFault : public Component {
  public:
    // Throw and LosePlayer end the match with an error line, by an exception and by a failed
    // check. PauseForever leaves it running until its time is up.
    enum class Kind { Throw, LosePlayer, PauseForever };
    Kind kind = Kind::Throw;
    void Update() override
    {
        // The player is looked up anew each frame. Until there is one and it is active in the
        // hierarchy the part does nothing, so the match plays normally up to the landing; from
        // then on the fault is repeated every frame.
        FirstPersonPlayer* player = CombatKit::Of(GetWorld()).player.Get();
        if (player == nullptr || !player->gameObject().ActiveInHierarchy()) {
            return;
        }
        switch (kind) {
        case Kind::Throw: throw std::runtime_error("a level part broke");
        case Kind::LosePlayer:
            // A position that is not a number raises nothing by itself. It is there for the
            // match's own check to find, which reports it as "the player's position is no number".
            player->transform().SetPosition(glm::vec3(std::numeric_limits<float>::quiet_NaN()));
            break;
        // The level pauses the game and nothing resumes it: game time stands still, the match never ends.
        case Kind::PauseForever: GetWorld().SetTimeScale(0.0f); break;
        }
    }
};

// The battle royale with a faulty part, for the seeds that pass the test.
std::function<void(World&)> FaultyLevel(LevelFault::Kind kind, std::function<bool(std::uint64_t)> seeds)
{
    // The result serves as the setUp hook of a batch or of a single simulate run. It swaps the
    // level's builder for one that builds the real battle royale first and then adds the fault, so
    // a match with a fault differs from a sound one by that part alone. Both lambdas copy what
    // they capture, because they are called long after this function has returned.
    return [kind, seeds](World& world) {
        int level = world.Scenes().IndexOf("BattleRoyale");
        world.Scenes().SetBuilder(level, [kind, seeds](World& w) {
            content::BuildBattleRoyale(w);
            if (seeds(w.Seed())) {
                w.CreateGameObject("LevelFault").AddComponent<LevelFault>().kind = kind;
            }
        });
    };
}

class BatchTest : public ::testing::Test {
  protected:
    // The first seed is 5, so three matches play seeds 5, 6 and 7 in that order. Tests that pick
    // out a line by its index rely on this.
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
    // The matches of a batch share their levels' meshes; a match on its own builds its own.
    BatchOptions options = Options(3, 3, "lines.jsonl");
    std::mutex seenMutex;
    std::set<const NavMeshCache*> caches;
    options.setUp = [&](World& world) {
        // With three jobs the hook can run on several threads at once, and the set is shared
        // between them, hence the lock.
        std::lock_guard lock(seenMutex);
        caches.insert(world.NavMeshes());
    };
    ASSERT_EQ(RunBatch(options, summary, errors), kExitOk) << errors.str();
    // One distinct address means that the three matches share a cache. A null pointer would also
    // count as one entry, so the next check rules out a batch that has no cache.
    EXPECT_EQ(caches.size(), 1u);
    EXPECT_EQ(caches.count(nullptr), 0u);
    std::string expected;
    // The expected text is joined in seed order. The batch file must match it exactly, so its
    // lines have to be in seed order too, whichever job finishes first.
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

TEST_F(BatchTest, OneJobAndEightGiveTheSameOutput)
{
    std::ostringstream one;
    std::ostringstream eight;
    std::ostringstream errors;
    ASSERT_EQ(RunBatch(Options(8, 1, "one.jsonl"), one, errors), kExitOk) << errors.str();
    ASSERT_EQ(RunBatch(Options(8, 8, "eight.jsonl"), eight, errors), kExitOk) << errors.str();
    EXPECT_EQ(one.str(), eight.str());
    EXPECT_EQ(ReadAll(dir.Path() / "one.jsonl"), ReadAll(dir.Path() / "eight.jsonl"));
}

TEST_F(BatchTest, ShardsMergedAreTheWholeRun)
{
    std::ostringstream whole;
    std::ostringstream errors;
    ASSERT_EQ(RunBatch(Options(5, 2, "whole.jsonl"), whole, errors), kExitOk) << errors.str();
    std::vector<std::filesystem::path> parts;
    // Shards count from 1. Five matches from seed 5 are seeds 5 to 9, and shard 3 of 3 holds only
    // seed 7. The slices interleave, so the merge has to sort the lines by seed; joining the files
    // end to end would not give the whole run's file.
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
    // The summaries agree as well, although the merge has nothing but the lines to work from. A
    // figure that the lines do not carry could not appear in a batch's summary without breaking
    // this.
    EXPECT_EQ(merged.str(), whole.str());
}

TEST_F(BatchTest, BadOptionsAreUsageErrors)
{
    struct Case {
        const char* name;
        void (*change)(BatchOptions&);
    };
    // Each case changes options that are otherwise valid, so the refusal is due to that change. In
    // "seed range" the first seed is the largest 64-bit value, and a second match would need a
    // seed one beyond it.
    const Case cases[] = {
        {"no matches", [](BatchOptions& o) { o.matches = 0; }},
        {"level", [](BatchOptions& o) { o.level = "arena"; }},
        {"jobs", [](BatchOptions& o) { o.jobs = -1; }},
        {"fps", [](BatchOptions& o) { o.fps = 10; }},
        {"seconds", [](BatchOptions& o) { o.seconds = -1; }},
        {"shard", [](BatchOptions& o) { o.shard = 4, o.shards = 3; }},
        {"seed range", [](BatchOptions& o) { o.firstSeed = std::numeric_limits<std::uint64_t>::max(), o.matches = 2; }},
        {"out folder", [](BatchOptions& o) { o.out = "/nonexistent-folder/lines.jsonl"; }},
        {"picture folder", [](BatchOptions& o) { o.picture = "/nonexistent-folder/map.png"; }},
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
    // The shard number must lie between 1 and the count, both parts must be there, and nothing may
    // follow them: "1/2x" is refused although it begins well.
    for (const char* bad : {"0/3", "4/3", "3", "1/", "/2", "a/b", "1/2x", "-1/2"}) {
        EXPECT_FALSE(ParseShard(bad, k, n)) << bad;
    }
    std::ostringstream out;
    std::ostringstream errors;
    EXPECT_EQ(RunBatchMerge({dir.Path() / "missing.jsonl"}, std::nullopt, out, errors), kExitUsage);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the merge opens the file. The same form is used for the other handwritten files.
    std::ofstream(dir.Path() / "junk.jsonl") << "not json\n";
    EXPECT_EQ(RunBatchMerge({dir.Path() / "junk.jsonl"}, std::nullopt, out, errors), kExitUsage);
}

TEST_F(BatchTest, AMatchThatThrowsOrFailsACheckIsAnErrorAndTheBatchGoesOn)
{
    struct Case {
        const char* name;
        LevelFault::Kind kind;
        const char* error;
    };
    const Case cases[] = {
        {"throws", LevelFault::Kind::Throw, "exception: a level part broke"},
        {"check", LevelFault::Kind::LosePlayer, "check failed: the player's position is no number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchOptions options = Options(3, 2, std::string(c.name) + ".jsonl");
        options.seconds = 80.0;
        // Of the seeds 5, 6 and 7 only the middle one gets the fault, so the error has to be in
        // lines[1] with a normal match on either side of it.
        options.setUp = FaultyLevel(c.kind, [](std::uint64_t seed) { return seed == 6; });
        std::ostringstream summary;
        std::ostringstream errors;
        // The exit code tells of the failed match, but the file still holds three lines: an error
        // takes its place in the order like any other result.
        EXPECT_EQ(RunBatch(options, summary, errors), kExitSomeFailed) << errors.str();
        std::vector<std::string> lines = LinesOf(*options.out);
        ASSERT_EQ(lines.size(), 3u);
        JsonValue failed = Parsed(lines[1]);
        EXPECT_EQ(*failed.Find("seed")->AsInteger(), 6);
        EXPECT_EQ(*failed.Find("reason")->AsString(), "error");
        EXPECT_EQ(*failed.Find("error")->AsString(), c.error);
        // It stopped soon after the landing, not at the end of the time given.
        EXPECT_LT(*failed.Find("time")->AsNumber(), 80.0);
        for (std::size_t i : {std::size_t{0}, std::size_t{2}}) {
            EXPECT_EQ(*Parsed(lines[i]).Find("reason")->AsString(), "time") << lines[i];
        }
        EXPECT_NE(summary.str().find("error 1 time 2"), std::string::npos) << summary.str();

        // simulate writes the same line, and says the run failed.
        SimulateOptions sim;
        sim.seed = 6;
        sim.seconds = options.seconds;
        sim.fps = kFps;
        sim.autoplay = true;
        sim.report = true;
        // The same hook and the same length are handed over, so the single run meets the same
        // fault on the same frame and its line can be compared as text.
        sim.setUp = options.setUp;
        std::ostringstream out;
        std::ostringstream problems;
        EXPECT_EQ(RunSimulate(sim, out, problems), kExitMatchFailed);
        EXPECT_EQ(out.str(), lines[1] + "\n");
        EXPECT_NE(problems.str().find(c.error), std::string::npos) << problems.str();
    }
}

TEST_F(BatchTest, AMatchStuckInGameTimeEndsOnTimeAndTheBatchFinishes)
{
    BatchOptions options = Options(2, 2, "stuck.jsonl");
    options.seconds = 120.0;
    // Every seed gets the pause here. With the time scale at 0 game time no longer advances, so a
    // limit measured in game time would never be reached and both jobs would hang.
    options.setUp = FaultyLevel(LevelFault::Kind::PauseForever, [](std::uint64_t) { return true; });
    std::ostringstream summary;
    std::ostringstream errors;
    ASSERT_EQ(RunBatch(options, summary, errors), kExitOk) << errors.str();
    for (const std::string& line : LinesOf(*options.out)) {
        JsonValue value = Parsed(line);
        EXPECT_EQ(*value.Find("reason")->AsString(), "time") << line;
        EXPECT_EQ(*value.Find("outcome")->AsString(), "none") << line;
        // The game clock stopped a little after the landing; the run went on to its 120 s of unscaled time.
        EXPECT_LT(*value.Find("time")->AsNumber(), 80.0) << line;
        // 120 s at 30 fps is 3600 frames. The bound asks for at least 3599, leaving a frame of
        // slack for rounding at the end.
        EXPECT_GT(*value.Find("frames")->AsInteger(), 120 * kFps - 2) << line;
    }
}

TEST(MatchReportTest, TheLineSaysWhatTheWorldShowsAtTheEnd)
{
    // Seed 4 at 60 fps: the player lands, opens the drone's box and is killed by a dog on the ground.
    SimulateOptions sim;
    sim.seed = 4;
    sim.seconds = 400.0;
    sim.autoplay = true;
    sim.report = true;
    // These start at values that do not fit the report: had the atEnd hook not run, the
    // comparisons below would fail on -1.
    glm::vec3 playerAt{0.0f};
    int headShots = -1;
    int zone = -1;
    // The hook reads the figures from the live world at the end of the run. They are then compared
    // with the line, which puts the report against the game's own state and not against itself.
    sim.atEnd = [&](World& world) {
        playerAt = CombatKit::Of(world).player->transform().Position();
        headShots = StatusBar::instance(world)->headShoot;
        zone = myGameManager::Instance(world)->currentArea;
    };
    std::ostringstream out;
    std::ostringstream errors;
    ASSERT_EQ(RunSimulate(sim, out, errors), kExitOk) << errors.str();
    JsonValue line = Parsed(out.str());
    ASSERT_EQ(*line.Find("outcome")->AsString(), "defeat") << out.str();
    const JsonValue* death = line.Find("death");
    ASSERT_TRUE(death && death->IsObject()) << out.str();
    EXPECT_EQ(*death->Find("cause")->AsString(), "dog");
    const auto& at = death->Find("at")->Elements();
    // A place is written as two numbers, x and z; the height is left out. The coordinates are
    // compared to within 0.01.
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(*at[0].AsNumber(), playerAt.x, 0.01);
    EXPECT_NEAR(*at[1].AsNumber(), playerAt.z, 0.01);
    EXPECT_EQ(*line.Find("head_shots")->AsInteger(), headShots);
    EXPECT_GT(headShots, 0);
    EXPECT_EQ(*line.Find("zone_stage")->AsInteger(), zone);
    EXPECT_EQ(*line.Find("loot_boxes")->AsInteger(), 1);
    // The number of places must equal the number of kills, so a kill that is counted without its
    // place, or the reverse, shows up here.
    EXPECT_EQ(line.Find("kill_places")->Elements().size(), static_cast<std::size_t>(*line.Find("kills")->AsInteger()));
    EXPECT_TRUE(line.Find("landed_at")->IsArray());
    EXPECT_GT(*line.Find("slowest_frame")->Find("calls")->AsInteger(), 0);
}

TEST_F(BatchTest, ThePictureShowsTheMarksWhereTheLinesSay)
{
    // Seed 5 lives to the end, seed 6 is killed on the ground.
    BatchOptions options = Options(2, 2, "lines.jsonl");
    // The counts at the end of this test, one death and more than ten kills, rest on how these two
    // seeds play out at 60 fps over 200 s. Changing the rate, the length or the seeds can change
    // them.
    options.firstSeed = 5;
    options.fps = 60;
    options.seconds = 200.0;
    options.picture = dir.Path() / "map.png";
    std::ostringstream summary;
    std::ostringstream errors;
    ASSERT_EQ(RunBatch(options, summary, errors), kExitOk) << errors.str();
    std::string why;
    std::optional<RgbImage> picture = RgbImage::ReadPng(*options.picture, why);
    ASSERT_TRUE(picture) << why;
    EXPECT_EQ(picture->Width(), kPictureWidth);
    EXPECT_EQ(picture->Height(), kPictureHeight);

    // The map is the level's ground, 400 m square about the origin, north (+z) up.
    MapFrame frame = MapFrameOf("battle-royale");
    EXPECT_DOUBLE_EQ(frame.minX, -200.0);
    EXPECT_DOUBLE_EQ(frame.maxZ, 200.0);
    EXPECT_DOUBLE_EQ(frame.maxX - frame.minX, 400.0);
    // Turns a place in metres into a pixel. z is subtracted from 200 because rows grow downwards
    // while north is up. For x = 120 and z = 140 this gives 320/400, or 0.8 of the map's size from
    // the left, and 60/400, or 0.15 of it from the top.
    auto pixelOf = [&](double x, double z) {
        return std::pair<int, int>{frame.left + static_cast<int>(std::floor((x + 200.0) * frame.size / 400.0)),
                                   frame.top + static_cast<int>(std::floor((200.0 - z) * frame.size / 400.0))};
    };
    auto colourAt = [&](const JsonValue& place) {
        auto [x, y] = pixelOf(*place.Elements()[0].AsNumber(), *place.Elements()[1].AsNumber());
        return picture->At(x, y);
    };
    int deaths = 0;
    int kills = 0;
    for (const std::string& text : LinesOf(*options.out)) {
        JsonValue line = Parsed(text);
        // A later mark may lie over an earlier one: deaths are drawn last, landings over kills.
        Rgb landed = colourAt(*line.Find("landed_at"));
        EXPECT_TRUE(landed == kLandingMark || landed == kDeathMark) << text;
        // A match that was survived has null here, which is not an object, so it adds no death.
        if (const JsonValue* death = line.Find("death"); death->IsObject()) {
            EXPECT_EQ(colourAt(*death->Find("at")), kDeathMark) << text;
            ++deaths;
        }
        for (const JsonValue& place : line.Find("kill_places")->Elements()) {
            Rgb c = colourAt(place);
            EXPECT_TRUE(c == kKillMark || c == kLandingMark || c == kDeathMark) << text;
            ++kills;
        }
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_GT(kills, 10);
    // The map's far corner holds no mark, and the histogram has a bar for each kind of end.
    Rgb corner = picture->At(frame.left + 2, frame.top + 2);
    EXPECT_FALSE(corner == kKillMark || corner == kLandingMark || corner == kDeathMark);
    // A building far out in the north-east shows where it stands, in a colour other than the ground's.
    auto [bx, by] = pixelOf(120.0, 140.0);
    EXPECT_FALSE(picture->At(bx, by) == corner);
    // Twenty pixels further down, which is to the south, the ground shows again, so the building
    // has an edge and is not a patch of colour that covers the whole area.
    EXPECT_TRUE(picture->At(bx, by + 20) == corner);
    bool defeat = false;
    bool none = false;
    // The search covers what lies to the right of the map, where the bars are. The match that was
    // lost gives the defeat bar, and the one that ran out of time gives the bar for other ends.
    for (int y = 0; y < picture->Height(); ++y) {
        for (int x = frame.left + frame.size; x < picture->Width(); ++x) {
            defeat = defeat || picture->At(x, y) == kDefeatBar;
            none = none || picture->At(x, y) == kOtherBar;
        }
    }
    EXPECT_TRUE(defeat);
    EXPECT_TRUE(none);

    // The merged lines draw the same picture.
    std::ostringstream merged;
    ASSERT_EQ(RunBatchMerge({*options.out}, std::nullopt, merged, errors, dir.Path() / "merged.png"), kExitOk)
        << errors.str();
    EXPECT_EQ(ReadAll(dir.Path() / "merged.png"), ReadAll(*options.picture));
}

// A match line as batch writes it, of the campaign, with the seed and one field's text given.
std::string CampaignLine(const std::string& seed, const std::string& field = "", const std::string& value = "")
{
    // Unchanged, these fields make a line that the merge accepts. One field's value can be
    // replaced by naming it, and the default empty name replaces none. Values go in as raw JSON,
    // so strings bring their own quotes. The seed is text as well, which lets the largest 64-bit
    // seed be written digit for digit.
    std::vector<std::pair<std::string, std::string>> fields = {
        {"level", R"("campaign")"},
        {"outcome", R"("none")"},
        {"reason", R"("time")"},
        {"time", "40.0333"},
        {"frames", "1201"},
        {"landing", "null"},
        {"kills", "2"},
        {"pickups", "1"},
        {"head_shots", "0"},
        {"loot_boxes", "0"},
        {"zone_stage", "null"},
        {"cleared_at", "null"},
        {"landed_at", "null"},
        {"death", "null"},
        {"kill_places", "[[1.5,-2],[3,4]]"},
        {"slowest_frame", R"({"frame":12,"calls":340})"},
    };
    std::string line = R"({"seed":)" + seed;
    for (auto& [name, text] : fields) {
        line += ",\"" + name + "\":" + (name == field ? value : text);
    }
    return line + "}";
}

TEST_F(BatchTest, MergeRefusesLinesAndShardsThatNoBatchWrote)
{
    struct Case {
        std::string field;
        std::string value;
    };
    // Each row spoils one field of a good line: by type, sign, fraction, size, an unknown word or
    // the wrong shape. "1e308" is a valid finite number and still refused as a time.
    const Case bad[] = {
        {"kills", R"("lots")"},
        {"kills", "-3"},
        {"kills", "1.5"},
        {"time", "1e308"},
        {"time", "-1"},
        {"frames", "null"},
        {"reason", R"("bored")"},
        {"outcome", R"("draw")"},
        {"level", R"("arena")"},
        {"landing", R"("soon")"},
        {"zone_stage", "-1"},
        {"cleared_at", "-2"},
        {"cleared_at", R"("soon")"},
        {"landed_at", "[1]"},
        {"landed_at", R"([1,"x"])"},
        {"death", R"({"cause":"boredom","at":[0,0]})"},
        {"death", R"({"cause":"dog"})"},
        {"kill_places", "[[0,0],[1]]"},
        {"slowest_frame", R"({"frame":-1,"calls":3})"},
    };
    auto merge = [&](const std::vector<std::filesystem::path>& files) {
        std::ostringstream summary;
        std::ostringstream errors;
        int code = RunBatchMerge(files, std::nullopt, summary, errors);
        return std::make_pair(code, errors.str());
    };
    auto good = dir.Path() / "good.jsonl";
    std::ofstream(good) << CampaignLine("1") << "\n" << CampaignLine("2") << "\n";
    ASSERT_EQ(merge({good}).first, kExitOk) << merge({good}).second;
    // An error line has only its seed, level, outcome, reason and text.
    auto failed = dir.Path() / "failed.jsonl";
    std::ofstream(failed) << ErrorReportLine(3, "campaign", "exit 4") << "\n";
    // An error line is accepted input, but the merged result then ends with the code for failed
    // matches, as the batch itself would.
    EXPECT_EQ(merge({good, failed}).first, kExitSomeFailed) << merge({good, failed}).second;

    for (const Case& c : bad) {
        SCOPED_TRACE(c.field + " " + c.value);
        auto file = dir.Path() / "bad.jsonl";
        std::ofstream(file) << CampaignLine("7") << "\n\n" << CampaignLine("8", c.field, c.value) << "\n";
        auto [code, errors] = merge({good, file});
        EXPECT_EQ(code, kExitUsage);
        EXPECT_NE(errors.find(file.string() + ":3: "), std::string::npos) << errors;
    }
    // The set of shards: one level, every seed once.
    auto other = dir.Path() / "other.jsonl";
    // The first 28 characters of a campaign line with a one-digit seed are the seed and the level:
    // 9 for the opening with the seed and 19 for the level with its comma. The rest follows on
    // from the new beginning; a longer seed would shift the cut.
    std::ofstream(other) << R"({"seed":9,"level":"battle-royale")" << CampaignLine("9").substr(28) << "\n";
    auto [mixedCode, mixed] = merge({good, other});
    EXPECT_EQ(mixedCode, kExitUsage);
    EXPECT_NE(mixed.find("other.jsonl:1: a battle-royale match among the campaign ones"), std::string::npos) << mixed;
    auto [twiceCode, twice] = merge({good, good});
    EXPECT_EQ(twiceCode, kExitUsage);
    EXPECT_NE(twice.find("good.jsonl:1: seed 1 again"), std::string::npos) << twice;
    // A folder in place of a file is a usage error as well.
    EXPECT_EQ(merge({dir.Path()}).first, kExitUsage);
}

TEST_F(BatchTest, MergeTakesSeedsAcrossTheWholeUnsignedRange)
{
    // The seeds are 2^64 - 1, 2^63 and 3. Read as signed numbers the first two would turn negative
    // and sort before 3, and read as doubles large seeds would lose their last digits. The merged
    // order shows that they are handled as unsigned integers throughout.
    const std::string top = CampaignLine("18446744073709551615");
    const std::string middle = CampaignLine("9223372036854775808");
    const std::string low = CampaignLine("3");
    std::ofstream(dir.Path() / "a.jsonl") << top << "\n" << low << "\n";
    std::ofstream(dir.Path() / "b.jsonl") << middle << "\n";
    std::ostringstream summary;
    std::ostringstream errors;
    ASSERT_EQ(RunBatchMerge({dir.Path() / "a.jsonl", dir.Path() / "b.jsonl"}, dir.Path() / "m.jsonl", summary, errors),
              kExitOk)
        << errors.str();
    EXPECT_EQ(ReadAll(dir.Path() / "m.jsonl"), low + "\n" + middle + "\n" + top + "\n");

    EXPECT_EQ(SeedOfLine(top), 18446744073709551615u);
    EXPECT_EQ(SeedOfLine(R"({ "seed" : 12 })"), 12u);
    // The first entry is 2^64, one more than fits. The others are negative, fractional, in
    // exponent form, quoted, cut off, not an object, without a seed, or empty.
    for (const char* bad : {R"({"seed":18446744073709551616})", R"({"seed":-1})", R"({"seed":1.5})", R"({"seed":1e3})",
                            R"({"seed":"1"})", R"({"seed":1)", R"([1])", R"({"level":"x"})", ""}) {
        EXPECT_FALSE(SeedOfLine(bad)) << bad;
    }
}

TEST(BatchProgressTest, TheBarSaysHowFarAndHowLongIsLeft)
{
    struct Case {
        std::size_t done;
        std::size_t total;
        double elapsed;
        const char* expected;
    };
    // The bar has 30 cells, so 50 of 100 fills 15, while 10 of 1000 is a third of a cell and fills
    // none. The time left is the matches left over the rate: 990 at 2 per second is 495 s, or 8
    // min 15 s. 9999 at 0.5 per second is 19998 s, shown as 5 h 33 min with the seconds dropped.
    const Case cases[] = {
        {0, 100, 0.0, "[..............................]      0/100    0 %"},
        {50, 100, 20.0, "[###############...............]     50/100   50 %  2.5 matches/s  20 s left"},
        {10, 1000, 5.0, "[..............................]     10/1000    1 %  2.0 matches/s  8 min 15 s left"},
        {1, 10000, 2.0, "[..............................]      1/10000    0 %  0.5 matches/s  5 h 33 min left"},
        {7, 7, 61.5, "[##############################]      7/7  100 %  0.1 matches/s  done in 1 min 2 s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressLine(c.done, c.total, c.elapsed), c.expected);
    }
}

TEST_F(BatchTest, TheProgressBarIsDrawnOnlyWhereAsked)
{
    BatchOptions options = Options(3, 2, "lines.jsonl");
    options.seconds = 5.0;
    std::ostringstream bar;
    options.progress = &bar;
    std::ostringstream summary;
    std::ostringstream errors;
    ASSERT_EQ(RunBatch(options, summary, errors), kExitOk);
    EXPECT_NE(bar.str().find("3/3  100 %"), std::string::npos) << bar.str();
    EXPECT_EQ(bar.str().back(), '\n');
    // The bar goes to its own stream. The errors stay empty, and the summary has no carriage
    // return, so either can be saved to a file without traces of the drawing.
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(summary.str().find('\r'), std::string::npos);
}

TEST(MatchReportTest, ReadsLandingKillsAndPickupsOffTheTimeline)
{
    MatchReport report;
    // SafeAreas turning on marks the landing. The "false" at 1 s does not count and the second
    // "true" at 40 s does not replace the first, so the landing is 31.5. The kills are the last
    // number shown, 2, and the pickups are the two "Picked up" log lines.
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
    // What these events do not mention stays at 0, null or an empty list, and the fields still
    // appear in their fixed places.
    EXPECT_EQ(report.Line(7, "campaign"),
              R"({"seed":7,"level":"campaign","outcome":"victory","reason":"match-end",)"
              R"("time":90,"frames":5400,"landing":31.5,"kills":2,"pickups":2,"head_shots":0,"loot_boxes":0,)"
              R"("zone_stage":null,"cleared_at":null,"landed_at":null,"death":null,"kill_places":[],)"
              R"("slowest_frame":{"frame":0,"calls":0}})");
}

} // namespace
} // namespace dz::app

namespace dz::app {
namespace {

// A match line as a batch writes it, with the figures a summary reads.
std::string MatchLine(std::uint64_t seed, const std::string& level, const std::string& outcome,
                      const std::string& reason, double time, const std::string& landing, int kills, int headShots,
                      int lootBoxes, const std::string& zone, const std::string& death)
{
    // The landing, the zone and the death go in as raw JSON, so a caller passes "null" or a whole
    // object. The frames follow from the time at 60 per second.
    std::ostringstream line;
    line << R"({"seed":)" << seed << R"(,"level":")" << level << R"(","outcome":")" << outcome << R"(","reason":")"
         << reason << R"(","time":)" << time << R"(,"frames":)" << static_cast<int>(time * 60) << R"(,"landing":)"
         << landing << R"(,"kills":)" << kills << R"(,"pickups":0,"head_shots":)" << headShots << R"(,"loot_boxes":)"
         << lootBoxes << R"(,"zone_stage":)" << zone << R"(,"cleared_at":null,"landed_at":null,"death":)" << death
         << R"(,"kill_places":[],"slowest_frame":{"frame":1,"calls":1}})";
    return line.str();
}

std::string SummaryOf(const std::vector<std::string>& lines, const std::filesystem::path& file)
{
    std::ofstream(file) << [&] {
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\n";
        }
        return text;
    }();
    std::ostringstream summary;
    std::ostringstream errors;
    // The exit code is not looked at, because a list with an error line gives kExitSomeFailed even
    // when the merge goes well. The check that the errors are empty covers a refused file.
    RunBatchMerge({file}, std::nullopt, summary, errors);
    EXPECT_EQ(errors.str(), "");
    return summary.str();
}

TEST(BatchSummaryTest, TheFiguresAreWorkedOutFromTheLinesWithErrorLinesLeftOutOfTheShares)
{
    test::TempDir dir;
    const std::string br = "battle-royale";
    const std::string soldier = R"({"cause":"soldier","at":[1,2]})";
    // The figures can be worked out by hand. Wins are 2 of 5, or 40 %, as the error line counts as
    // a match. The mean length is (100 + 200 + 300 + 400) / 4 = 250, over the four that were
    // played. The kills sort as 0, 2, 4, 10, so their mean is 4 and their p50 is 2.
    std::string summary = SummaryOf(
        {
            MatchLine(1, br, "victory", "match-end", 100, "50", 4, 1, 1, "2", "null"),
            MatchLine(2, br, "defeat", "match-end", 200, "60", 2, 0, 0, "3", soldier),
            MatchLine(3, br, "none", "time", 300, "70", 0, 2, 2, "4", "null"),
            ErrorReportLine(4, br, "exception: a level part broke"),
            MatchLine(5, br, "victory", "match-end", 400, "80", 10, 3, 0, "5", "null"),
        },
        dir.Path() / "lines.jsonl");
    // Two wins of five matches; two of the four played opened a box (the error line played none).
    const char* expected[] = {
        "matches:  5\n",
        "win rate: 40.0 %\n",
        "outcomes: defeat 1 none 1 victory 2\n",
        "reasons:  error 1 match-end 3 time 1\n",
        "deaths:   soldier 1 survived 3\n",
        "loot box: 50.0 % of matches opened one\n",
        // Nearest rank: p50 of four is the second, p90 the fourth.
        "length s      250.0    200.0    400.0    400.0  (4 matches)\n",
        "kills           4.0      2.0     10.0     10.0  (4 matches)\n",
        "landing s      65.0     60.0     80.0     80.0  (4 matches)\n",
        "head shot       1.5      1.0      3.0      3.0  (4 matches)\n",
        "zone            3.5      3.0      5.0      5.0  (4 matches)\n",
    };
    for (const char* row : expected) {
        EXPECT_NE(summary.find(row), std::string::npos) << row << "in\n" << summary;
    }

    // The campaign has no landing and no zone: those rows say none rather than a zero no match had.
    std::string campaign =
        SummaryOf({MatchLine(7, "campaign", "victory", "match-end", 90, "null", 3, 1, 0, "null", "null")},
                  dir.Path() / "campaign.jsonl");
    EXPECT_NE(campaign.find("landing s      none  (0 matches)\n"), std::string::npos) << campaign;
    EXPECT_NE(campaign.find("zone           none  (0 matches)\n"), std::string::npos) << campaign;
    EXPECT_NE(campaign.find("win rate: 100.0 %\n"), std::string::npos) << campaign;
}

TEST(BatchSummaryTest, ShardsAreReadAsKOfNWithTheLastSliceIncluded)
{
    struct Case {
        const char* text;
        bool ok;
        int shard;
        int shards;
    };
    const Case cases[] = {
        {"1/1", true, 1, 1},   {"3/3", true, 3, 3},   {"2/7", true, 2, 7}, {"4/3", false, 0, 0},
        {"0/3", false, 0, 0},  {"3/0", false, 0, 0},  {"3/", false, 0, 0}, {"/3", false, 0, 0},
        {"1/3x", false, 0, 0}, {"-1/3", false, 0, 0}, {"13", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int shard = 0;
        int shards = 0;
        // The two numbers are compared only where the text is accepted; for refused text just the
        // result counts.
        ASSERT_EQ(ParseShard(c.text, shard, shards), c.ok);
        if (c.ok) {
            EXPECT_EQ(shard, c.shard);
            EXPECT_EQ(shards, c.shards);
        }
    }
}

// The last slice, N/N, holds the seeds at N-1, 2N-1, ... of the range: with the others it is the whole run.
TEST_F(BatchTest, TheLastShardPlaysTheLastSliceOfTheSeeds)
{
    // Seven matches from seed 5 are seeds 5 to 11. The third slice of three takes positions 2 and
    // 5 counted from 0, which are seeds 7 and 10; the next position, 8, is past the end. Two
    // seconds of play are enough, since only the seeds are looked at.
    BatchOptions options = Options(7, 2, "last.jsonl");
    options.seconds = 2.0;
    options.shard = 3;
    options.shards = 3;
    std::ostringstream summary;
    std::ostringstream errors;
    ASSERT_EQ(RunBatch(options, summary, errors), kExitOk) << errors.str();
    std::vector<std::uint64_t> seeds;
    for (const std::string& line : LinesOf(*options.out)) {
        seeds.push_back(static_cast<std::uint64_t>(*Parsed(line).Find("seed")->AsNumber()));
    }
    EXPECT_EQ(seeds, (std::vector<std::uint64_t>{7, 10}));
}

// A stop signal ends the batch at once: the matches in flight end, none is started, and what was played to its
// end is written and summed up, marked as cut short.
TEST_F(BatchTest, AStopSignalKeepsTheMatchesPlayedAndStartsNoOther)
{
    std::atomic<int> stop{0};
    BatchOptions options = Options(1000, 2, "cut.jsonl");
    options.stopSignal = &stop;
    std::atomic<int> started{0};
    // The third match to start raises the signal on its first frame, as a user's Ctrl-C would come mid-run.
    options.setUp = [&](World&) {
        // The counter is atomic and each start gets its own number, so exactly one match raises
        // the signal even with two jobs running.
        if (++started == 3) {
            stop = SIGTERM;
        }
    };
    std::ostringstream summary;
    std::ostringstream errors;
    // An exit code of 128 plus the signal's number is the shell's custom for a process ended by a
    // signal; SIGTERM is 15, so this is 143.
    EXPECT_EQ(RunBatch(options, summary, errors), 128 + SIGTERM);
    std::vector<std::string> lines = LinesOf(*options.out);
    // Only two matches started before the one that raised the signal, so at most two can have been
    // played to their end. The other job may have begun a fourth before it saw the signal, hence
    // the limit of 4 below.
    EXPECT_LE(lines.size(), 2u);
    EXPECT_LE(started.load(), 4) << "no match starts after the signal";
    for (const std::string& line : lines) {
        // A match that was stopped on the way leaves no line, not even an error line.
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
    }
    EXPECT_NE(summary.str().find("cut short: stopped by signal 15 after " + std::to_string(lines.size()) +
                                 " of 1000 matches"),
              std::string::npos)
        << summary.str();
    // The summary counts the matches that were written, not the 1000 asked for, so its shares are
    // of what was really played.
    EXPECT_NE(summary.str().find("matches:  " + std::to_string(lines.size()) + "\n"), std::string::npos);
    EXPECT_NE(errors.str().find("stopped by signal 15"), std::string::npos) << errors.str();
}

} // namespace
} // namespace dz::app
