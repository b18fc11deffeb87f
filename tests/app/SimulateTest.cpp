/*
 * Plays whole simulated runs through RunSimulate and judges them by the exit code, the error text
 * and the timeline, one JSON object per line. Both fixtures work alike: Run writes the script into
 * a temporary folder, points the trace there, plays, and loads the trace into `lines`, which the
 * tests search by text fragments instead of parsing. The fixtures differ in what a second Run
 * does: SimulateTest starts afresh, while FromLaunchTest adds to what `lines` and `errors` already
 * hold. The first group mostly plays single levels and refused options; the second goes from
 * launch or menu into a match and back.
 */
#include "app/Simulate.hpp"
#include "match/myGameManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/kit/MapMarker.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "shared/PrefKeys.hpp"
#include "support/TempDir.hpp"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace dz::app {
namespace {

// Runs a simulation with its timeline in a file of a temporary folder, and reads it back.
class SimulateTest : public ::testing::Test {
  protected:
    // Takes the options by value, so the script and trace paths set here never reach the caller's
    // copy and one options object can serve several runs. An empty script leaves `options.script`
    // as the caller set it, which lets a test pass a path of its own. Returns the exit code of
    // RunSimulate and leaves `lines` and `errors` describing this run alone.
    int Run(SimulateOptions options, const std::string& script = "")
    {
        if (!script.empty()) {
            options.script = dir.Path() / "script.txt";
            // The stream is a temporary that closes at the end of this statement, so the script is
            // flushed to disk before RunSimulate opens it.
            std::ofstream(*options.script) << script;
        }
        options.trace = dir.Path() / "trace.jsonl";
        // The trace of an earlier run must go first. A run refused before its first frame makes no
        // trace, and a leftover file would then be read back as if it were its timeline.
        std::filesystem::remove(*options.trace);
        std::ostringstream out;
        // Cleared before the run, so that a message found afterwards belongs to this run and not
        // to an earlier one in the same test.
        errors.str("");
        int code = RunSimulate(options, out, errors);
        lines.clear();
        // Opening a trace that was not made simply yields no lines. That is how the tests on
        // refused options see that nothing was played: `lines` is empty.
        std::ifstream in(*options.trace);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return code;
    }
    // Game time of the first line holding every fragment; -1 when none does.
    double TimeOf(std::initializer_list<std::string> fragments) const
    {
        for (const std::string& line : lines) {
            // Fragments are matched in no particular order and anywhere in the line, so each
            // should carry its quotes and key to avoid hitting another field. An empty fragment
            // list would match the first line.
            bool all = true;
            for (const std::string& f : fragments) {
                all = all && line.find(f) != std::string::npos;
            }
            if (all) {
                // A line begins with `{"t":`, five characters, and the time runs up to the first
                // comma. For `{"t":12.5,"ev":...` the comma is at index 9, so four characters from
                // index 5 give 12.5.
                return std::stod(line.substr(5, line.find(',') - 5));
            }
        }
        // Callers compare with -1.0 exactly, which works because this literal is returned
        // untouched. Frame zero has time 0, so "found" is `>= 0` and "happened after the start" is
        // `> 0`.
        return -1.0;
    }
    // Joins the timeline into a string of its own, which outlives the next Run. Tests comparing
    // two runs must take it before running again, since Run empties `lines`.
    std::string Slurp() const
    {
        std::string all;
        for (const std::string& l : lines) {
            all += l + "\n";
        }
        return all;
    }

    test::TempDir dir;
    std::vector<std::string> lines;
    std::ostringstream errors;
};

// Steps of a good landing: wait up to 120 seconds for the jump button, jump, fall for 3 seconds,
// open the parachute, then set the slider to 6. The parachute step is the one that separates a
// landing from the death in the test after next.
constexpr const char* kJumpAndOpen = "wait-until active JumpButton 120\n"
                                     "click JumpButton\n"
                                     "wait 3\n"
                                     "click ParachuteButton\n"
                                     "slider UpDownSlider 6\n";

// Measures everything from the moment SafeAreas becomes active, taken as the landing. The player
// object must follow 2 seconds later and "Enemy 1" 5 seconds later, each within 0.05 seconds.
// TimeOf gives the first match, so an activation of the player before the landing would make the
// difference negative and fail the test.
TEST_F(SimulateTest, AJumpWithAParachuteLandsHandsOverAndTheFirstEnemyComesFiveSecondsLater)
{
    SimulateOptions options;
    options.seconds = 160;
    ASSERT_EQ(Run(options, kJumpAndOpen), 0) << errors.str();
    double landed = TimeOf({R"("ev":"active")", R"("obj":"SafeAreas")", R"("value":true)"});
    ASSERT_GT(landed, 0.0) << "landed and handed over to the zone";
    double handOver = TimeOf({R"("ev":"active")", R"("obj":"Player")", R"("value":true)"});
    EXPECT_NEAR(handOver - landed, 2.0, 0.05);
    double firstEnemy = TimeOf({R"("ev":"rename")", R"("value":"Enemy 1")"});
    EXPECT_NEAR(firstEnemy - landed, 5.0, 0.05);
    EXPECT_EQ(TimeOf({"Noparachute"}), -1.0);
    EXPECT_NE(lines.back().find(R"("ev":"end","reason":"time")"), std::string::npos);
}

// The same jump without the parachute steps. The death may fall in the same frame as the
// "Noparachute" line, hence the comparison that allows equality, but not before it. Neither the
// zone nor the first enemy may appear at all in the 120 seconds.
TEST_F(SimulateTest, WithoutTheParachuteTheDiverDiesAndNoEnemyComes)
{
    SimulateOptions options;
    options.seconds = 120;
    ASSERT_EQ(Run(options, "wait-until active JumpButton 120\nclick JumpButton\n"), 0) << errors.str();
    double noParachute = TimeOf({R"("text":"Noparachute")"});
    double death = TimeOf({R"("text":"death")"});
    ASSERT_GT(noParachute, 0.0);
    EXPECT_GE(death, noParachute);
    EXPECT_EQ(TimeOf({R"("value":"Enemy 1")"}), -1.0);
    EXPECT_EQ(TimeOf({R"("obj":"SafeAreas")", R"("value":true)"}), -1.0);
}

// Tells three outcomes apart: a script that quits is a success, a step that cannot be carried out
// while playing is a script error, and a script that cannot be read is a usage error. The first
// two leave a timeline with a closing line, the last leaves none.
TEST_F(SimulateTest, ScriptsEndOnQuitOrFailWithAnErrorWhenAWaitGivesUp)
{
    SimulateOptions options;
    options.seconds = 60;
    EXPECT_EQ(Run(options, "wait 2\nquit\n"), kExitOk);
    EXPECT_NE(lines.back().find(R"("reason":"quit")"), std::string::npos);
    // The end line starts with its time like the others, and stod stops at the comma by itself, so
    // no end position is needed here.
    EXPECT_NEAR(std::stod(lines.back().substr(5)), 2.0, 0.05);

    // The wait starts at time 0 and gives up after 1.5 seconds, well inside the 60 seconds of the
    // run, so the end time checked below can only come from the wait's own limit.
    EXPECT_EQ(Run(options, "wait-until log \"never said\" 1.5\n"), kExitScriptError);
    EXPECT_NE(lines.back().find(R"("reason":"script-error")"), std::string::npos);
    EXPECT_NE(errors.str().find("script line 1"), std::string::npos);
    EXPECT_NEAR(std::stod(lines.back().substr(5)), 1.5, 0.05);

    EXPECT_EQ(Run(options, "click NoSuchButton\n"), kExitScriptError);
    EXPECT_EQ(Run(options, "wait 1\nfly away\n"), kExitUsage) << "malformed: stops before the first frame";
    EXPECT_NE(errors.str().find(":2: unknown step 'fly'"), std::string::npos);
    EXPECT_TRUE(lines.empty());

    options.level = "moon";
    EXPECT_EQ(Run(options), kExitUsage);
}

TEST_F(SimulateTest, AWaitForALogLineSeesOneLoggedInTheFrameItStartsIn)
{
    // The match manager says its mode in the very frame the level becomes the active scene, the frame the
    // scene wait has just seen.
    SimulateOptions options;
    options.seconds = 30;
    ASSERT_EQ(Run(options, "wait-until scene BattleRoyale 10\n"
                           "wait-until log \"Battle Royale Mode\" 1\n"
                           "quit\n"),
              kExitOk)
        << errors.str();
    double said = TimeOf({R"("ev":"log")", R"("text":"Battle Royale Mode")"});
    ASSERT_GT(said, 0.0);
    // Exact equality is meant. Times written in the same frame have the same text and so parse to
    // the same double, while an event one frame later would differ.
    EXPECT_EQ(TimeOf({R"("ev":"scene")", R"("name":"BattleRoyale")"}), said);
    EXPECT_EQ(TimeOf({R"("ev":"end")"}), said) << "found at once, without waiting";
}

// One second at 50, 60 or 100 frames per second must be exactly that many frames, whether the
// limit comes from the run's length or from a script's wait. Adding up a rounded frame time can
// end just below 1, which would cost an extra frame if the sum were compared with the limit
// directly.
TEST_F(SimulateTest, TheRunAndAScriptWaitEndOnTheFrameTheirTimeIsUpAtFrameTimesThatRunShort)
{
    for (int fps : {50, 60, 100}) {
        SCOPED_TRACE(fps);
        SimulateOptions options;
        options.fps = fps;
        options.seconds = 1;
        ASSERT_EQ(Run(options), kExitOk);
        // The closing brace is part of the search text, so that a count of 50 is not found inside
        // 500.
        EXPECT_NE(lines.back().find("\"frames\":" + std::to_string(fps) + "}"), std::string::npos) << lines.back();
        // Raised far above the script's single second, so that now the wait and the quit end the
        // run and not its length.
        options.seconds = 60;
        ASSERT_EQ(Run(options, "wait 1\nquit\n"), kExitOk);
        EXPECT_NE(lines.back().find("\"frames\":" + std::to_string(fps) + "}"), std::string::npos) << lines.back();
    }
}

// Unscaled time is a sum of float frames and drifts below frames / fps over a long run; the length asked for is
// counted in frames, so a long run at a high rate is not a frame short.
TEST_F(SimulateTest, ALongRunPlaysEveryFrameOfItsLength)
{
    SimulateOptions options;
    options.start = "Boot";
    options.fps = 240;
    options.seconds = 20000;
    ASSERT_EQ(Run(options), kExitOk);
    EXPECT_NE(lines.back().find(R"("reason":"time")"), std::string::npos) << lines.back();
    // 20000 seconds at 240 frames per second make 4,800,000 frames. The boot scene is the start
    // here, so no level is started directly for this long run.
    EXPECT_NE(lines.back().find("\"frames\":4800000}"), std::string::npos) << lines.back();
}

TEST_F(SimulateTest, OnlyTheSupportedFrameRatesRun)
{
    struct Case {
        int fps;
        int code;
    };
    // Tries both limits and the first value outside each, plus zero, which could not be turned
    // into a frame time by division.
    for (Case c : {Case{kMinFps - 1, kExitUsage}, Case{kMinFps, kExitOk}, Case{kMaxFps, kExitOk},
                   Case{kMaxFps + 1, kExitUsage}, Case{0, kExitUsage}}) {
        SCOPED_TRACE(c.fps);
        SimulateOptions options;
        options.fps = c.fps;
        options.seconds = 0.5;
        EXPECT_EQ(Run(options), c.code);
        EXPECT_EQ(lines.empty(), c.code != kExitOk) << "a refused rate plays no frame";
    }
}

// The bodies of the README's ```script blocks.
std::vector<std::string> ReadmeScripts()
{
    std::ifstream in(DZ_README_PATH);
    std::vector<std::string> scripts;
    std::string line;
    while (std::getline(in, line)) {
        // Only a line that is exactly this opening fence counts; blocks of another language, or a
        // fence with trailing blanks, are passed over.
        if (line != "```script") {
            continue;
        }
        std::string body;
        // `rfind("```", 0) != 0` asks whether the line does not start with a fence. The loop reads
        // the closing fence as well, so the outer loop goes on behind the block. A block left open
        // runs to the end of the file.
        while (std::getline(in, line) && line.rfind("```", 0) != 0) {
            body += line + "\n";
        }
        scripts.push_back(body);
    }
    return scripts;
}

// Each script plays ten times: seeds 1 to 8 at 60 frames per second, then seed 1 at the lowest and
// the highest supported rate. It must end by its own quit step, so a documented script without one
// fails here even if nothing goes wrong in it.
TEST_F(SimulateTest, TheReadmeScriptsPlayToTheirEndAtEverySeedAndTheEdgeFrameRates)
{
    const std::vector<std::string> scripts = ReadmeScripts();
    ASSERT_FALSE(scripts.empty()) << "no script block found in " << DZ_README_PATH;
    struct Case {
        std::uint64_t seed;
        int fps;
    };
    // The seed picks one of the six drop points; eight seeds reach every one of them.
    std::vector<Case> cases;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        cases.push_back({seed, 60});
    }
    cases.push_back({1, kMinFps});
    cases.push_back({1, kMaxFps});
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        for (Case c : cases) {
            SCOPED_TRACE(::testing::Message() << "script " << i + 1 << ", seed " << c.seed << ", " << c.fps << " fps");
            SimulateOptions options;
            options.seed = c.seed;
            options.fps = c.fps;
            EXPECT_EQ(Run(options, scripts[i]), kExitOk) << errors.str();
            EXPECT_NE(lines.back().find(R"("reason":"quit")"), std::string::npos) << lines.back();
        }
    }
}

// Compares the two timelines as whole text, so a single differing digit fails. Anything that
// depends on the clock of the machine, on addresses or on unordered iteration would show up here
// once it reaches the timeline. The size check keeps two nearly empty timelines from passing as
// equal.
TEST_F(SimulateTest, TheSameSeedAndOptionsGiveTheSameTimeline)
{
    SimulateOptions options;
    options.seconds = 90;
    options.autoplay = true;
    options.seed = 7;
    ASSERT_EQ(Run(options), 0);
    std::string first = Slurp();
    ASSERT_EQ(Run(options), 0);
    EXPECT_EQ(Slurp(), first);
    EXPECT_GT(lines.size(), 100u);
}

// The tolerance of 0.02 seconds is little more than one frame at 60 per second (about 0.0167), so
// "at once" means the frame of the scene change or the one beside it. The second objective must
// stay inactive for the 3 seconds played.
TEST_F(SimulateTest, TheCampaignShowsItsFirstObjectiveAndWakesItsFirstGroupAtOnce)
{
    SimulateOptions options;
    options.level = "campaign";
    options.seconds = 3;
    ASSERT_EQ(Run(options), 0);
    double entered = TimeOf({R"("ev":"scene")", R"("name":"Campaign")"});
    ASSERT_GT(entered, 0.0);
    EXPECT_NEAR(TimeOf({R"("ev":"active")", R"("obj":"Objective1")", R"("value":true)"}), entered, 0.02);
    EXPECT_NEAR(TimeOf({R"("ev":"spawn")", R"("obj":"Soldier")"}), entered, 0.02) << "group 0's first enemy";
    EXPECT_EQ(TimeOf({R"("obj":"Objective2")", R"("value":true)"}), -1.0);
}

// One options object goes through the cases in turn. Each fault is put right before the next is
// set, because a leftover one could stop the run first and hide whether the new one is noticed.
TEST_F(SimulateTest, UnusableOptionsStopBeforeTheFirstFrame)
{
    SimulateOptions options;
    options.seconds = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Run(options), kExitUsage);
    // Replaces the NaN with a usable length, so that the storage cases below fail for their folder
    // and not for the time.
    options.seconds = 1;
    auto file = dir.Path() / "not-a-folder";
    std::ofstream(file) << "x";
    // A data folder that cannot hold the game's files is a storage failure, not a bad option.
    auto fifoFolder = dir.Path() / "fifo-folder";
    std::filesystem::create_directories(fifoFolder);
    // A named pipe under the name of the preferences file. A plain open for reading on one waits
    // until somebody opens it for writing, so the run has to look at the kind of file first or it
    // would hang instead of failing.
    ASSERT_EQ(mkfifo((fifoFolder / kPreferencesFileName).c_str(), 0644), 0);
    // The first message is made a std::string explicitly so that both pairs have the same type;
    // otherwise the list could not be deduced. The first folder is really a regular file, the
    // second a real folder that holds the pipe.
    for (const auto& [folder, line] :
         {std::pair{file, std::string("[error] Cannot create the preferences folder")},
          std::pair{fifoFolder, "[error] Cannot open the preferences file " +
                                    (fifoFolder / kPreferencesFileName).string() + " (" +
                                    (fifoFolder / kPreferencesFileName).string() + " is not a regular file)"}}) {
        SCOPED_TRACE(folder.string());
        errors.str("");
        options.dataDir = folder;
        EXPECT_EQ(Run(options), kExitStorage);
        EXPECT_NE(errors.str().find(line), std::string::npos) << errors.str();
        EXPECT_TRUE(lines.empty()) << "the trace file is not even made";
    }
    // The refused run must leave the pipe where it was and not replace it with a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(fifoFolder / kPreferencesFileName));
    // An optional that holds an empty path is not the same as no data folder: the former is
    // refused as a usage error, and the reset below restores the latter.
    options.dataDir = std::filesystem::path();
    EXPECT_EQ(Run(options), kExitUsage);
    options.dataDir.reset();
    options.script = dir.Path();
    std::ostringstream out;
    // Called directly, so no trace path is set and `errors` is not cleared: the text looked for
    // below is searched in all that has gathered since the last Run.
    EXPECT_EQ(RunSimulate(options, out, errors), kExitUsage);
    EXPECT_NE(errors.str().find("is a folder"), std::string::npos) << errors.str();
    options.script.reset();
    // The parent folder of the dump does not exist. This is found before the start, so a long run
    // is not played only to lose its dump at the end.
    options.uiDump = dir.Path() / "no-such-folder" / "ui.json";
    EXPECT_EQ(Run(options), kExitUsage);
    EXPECT_TRUE(lines.empty());
    options.uiDump.reset();
    options.width = 0;
    EXPECT_EQ(Run(options), kExitUsage);
}

TEST_F(SimulateTest, AStopSignalEndsTheRunAtTheNextFrameWithItsOwnEndLine)
{
    // The flag holds the signal number before the run begins, and no real signal is raised. The
    // run therefore stops before its first frame, with time and frame count 0 in the end line, and
    // the exit code is the base plus the number, as shells report it.
    std::atomic<int> stop{SIGINT};
    SimulateOptions options;
    options.seconds = 60;
    options.stopSignal = &stop;
    EXPECT_EQ(Run(options), kExitSignalBase + SIGINT);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(R"("ev":"end","reason":"signal","time":0,"frames":0)"), std::string::npos)
        << lines.back();
    EXPECT_NE(errors.str().find("stopped by signal"), std::string::npos);
}

// Accepts so many bytes, then fails every write, as a full disk does.
class FullDisk : public std::streambuf {
  public:
    explicit FullDisk(std::size_t room) : room_(room) {}

  protected:
    int_type overflow(int_type c) override
    {
        if (room_ == 0) {
            // Returning end-of-file tells the stream that the character was not taken. It then
            // marks itself bad, and that state is what the writer can check.
            return traits_type::eof();
        }
        --room_;
        // not_eof keeps a successful write from looking like a failure: it returns the character,
        // or some other value if the argument is itself end-of-file.
        return traits_type::not_eof(c);
    }

  private:
    std::size_t room_;
};

TEST_F(SimulateTest, ATimelineThatCannotBeWrittenInFullExitsWithItsOwnCode)
{
    SimulateOptions options;
    options.seconds = 30;
    options.autoplay = true;
    // The timeline of 30 seconds of autoplay has to be longer than these 4096 bytes, or the test
    // would see no failure. No trace path is given, so the timeline goes to `out`.
    FullDisk disk(4096);
    std::ostream out(&disk);
    EXPECT_EQ(RunSimulate(options, out, errors), kExitOutputFailed);
    EXPECT_NE(errors.str().find("could not be written in full to stdout"), std::string::npos) << errors.str();
}

// The ad options reach the simulated networks: the test scene started directly pays a watched rewarded ad, the
// same run with ads that end early pays nothing, and a run offline asks no network for anything.
TEST_F(SimulateTest, TheAdOptionsShapeTheAdTestSceneStartedDirectly)
{
    // The times add up to the check on the return to the foreground: 5 seconds, the click, 7
    // seconds for the ad, then 2 in the background, so it cannot come before 5 + 7 + 2 = 14. The
    // last second leaves time for what follows the return before the script quits.
    const std::string script = "wait 5\nclick OnClickRewarded\nwait 7\nbackground 2\nwait 1\nquit\n";
    struct Case {
        const char* outcome;
        bool offline;
        bool rewarded;
    };
    // The second case changes only the outcome and the third only the connection, so a missing
    // reward can be traced to that one option.
    for (Case c : {Case{"completed", false, true}, Case{"closed", false, false}, Case{"completed", true, false}}) {
        SCOPED_TRACE(std::string(c.outcome) + (c.offline ? " offline" : ""));
        SimulateOptions options;
        options.start = "AdDemo";
        options.adOutcome = c.outcome;
        options.offline = c.offline;
        ASSERT_EQ(Run(options, script), kExitOk) << errors.str();
        EXPECT_GE(TimeOf({"\"ev\":\"scene\"", "\"name\":\"AdDemo\""}), 0.0);
        // Compares two booleans, so the reward text must appear in the first case and must be
        // absent in the other two. The loaded event below is tested the same way against
        // `offline`.
        EXPECT_EQ(TimeOf({"\"obj\":\"rewardedTxt\"", "Reward Granted"}) > 0.0, c.rewarded);
        EXPECT_GE(TimeOf({"\"format\":\"app\"", "\"event\":\"foreground\""}), 14.0);
        EXPECT_EQ(TimeOf({"\"event\":\"loaded\""}) > 0.0, !c.offline);
    }
}

// Each case has fresh options with one bad value, so no earlier fault can cause the refusal. As
// Run clears `errors`, the message checked at the end is that of the unknown scene.
TEST_F(SimulateTest, BadAdOptionsAndUnknownStartScenesAreRefusedBeforeTheFirstFrame)
{
    SimulateOptions fill;
    fill.adFill = 1.5;
    EXPECT_EQ(Run(fill), kExitUsage);
    SimulateOptions outcome;
    outcome.adOutcome = "maybe";
    EXPECT_EQ(Run(outcome), kExitUsage);
    SimulateOptions consent;
    consent.consent = "perhaps";
    EXPECT_EQ(Run(consent), kExitUsage);
    SimulateOptions start;
    start.start = "Nowhere";
    EXPECT_EQ(Run(start), kExitUsage);
    EXPECT_NE(errors.str().find("AdDemo"), std::string::npos) << "the message lists the scenes that can start";
    EXPECT_TRUE(lines.empty());
}

// Kill counts per achievement tier from the progress file of a data folder.
std::vector<int> Progress(const std::filesystem::path& folder)
{
    std::ifstream in(folder / "achievements.json");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<int> counts;
    std::string body = text.str();
    for (std::size_t at = body.find("\"current\":"); at != std::string::npos; at = body.find("\"current\":", at + 1)) {
        // The key with its colon is ten characters long, so the number starts at `at + 10`; stoi
        // skips blanks and stops at the comma or brace behind it.
        counts.push_back(std::stoi(body.substr(at + 10)));
    }
    return counts;
}

TEST_F(SimulateTest, AutoplayKillsLeaveAchievementProgressThatTheNextRunContinues)
{
    // A folder apart from the fixture's own, kept over both runs: it is what carries the progress
    // from the first to the second.
    test::TempDir data;
    SimulateOptions options;
    options.autoplay = true;
    options.seconds = 240;
    options.dataDir = data.Path();
    ASSERT_EQ(Run(options), kExitOk) << errors.str();
    EXPECT_NE(TimeOf({R"("text":"not Exist")"}), -1.0);
    std::vector<int> first = Progress(data.Path());
    ASSERT_FALSE(first.empty());
    ASSERT_GT(first[0], 0) << "the bot kills enemies";

    options.seed = 2;
    ASSERT_EQ(Run(options), kExitOk) << errors.str();
    // The opening quote belongs to the fragment, so this does not match the "not Exist" of a first
    // start.
    EXPECT_NE(TimeOf({R"("text":"Exist")"}), -1.0);
    std::vector<int> second = Progress(data.Path());
    ASSERT_EQ(second.size(), first.size());
    int before = 0;
    int after = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        // No tier may lose kills, but a single tier may stand still. Growth is only asked of the
        // sum over the tiers, below.
        EXPECT_GE(second[i], first[i]) << "tier " << i;
        before += first[i];
        after += second[i];
    }
    EXPECT_GT(after, before);
}

// Uses the default length, so the run has to end because of the match. The end is timed in
// unscaled time, and a second run with playOn shows that the same panel then no longer ends it.
TEST_F(SimulateTest, TheAutoplayPlayerWinsTheCampaignAndTheRunEndsThreeSecondsAfterThePanel)
{
    SimulateOptions options;
    options.level = "campaign";
    options.autoplay = true;
    ASSERT_EQ(Run(options), kExitOk) << errors.str();
    // A reference into `lines`, valid only until the next Run clears them. Its last use has to
    // stay above the second run below.
    const std::string& end = lines.back();
    EXPECT_NE(end.find(R"("reason":"match-end","outcome":"victory")"), std::string::npos) << end;
    double shown = TimeOf({R"("ev":"anim")", R"("state":"GameOverOpen")"});
    ASSERT_GT(shown, 0.0);
    EXPECT_GT(TimeOf({R"("obj":"Title")", R"("value":"Game Finished")"}), 0.0);
    EXPECT_GT(TimeOf({R"("obj":"SubTitle")", R"("value":"Congrats!")"}), 0.0);
    // "rt" of the end line: 3 s of unscaled time after the panel, while the game clock barely moved.
    double endRt = std::stod(end.substr(end.find("\"rt\":") + 5));
    double shownRt = 0.0;
    for (const std::string& line : lines) {
        if (line.find(R"("state":"GameOverOpen")") != std::string::npos) {
            shownRt = std::stod(line.substr(line.find("\"rt\":") + 5));
            // Only the first opening of the panel counts, the same event whose game time `shown`
            // holds.
            break;
        }
    }
    EXPECT_NEAR(endRt - shownRt, 3.0, 0.02);
    for (int n = 1; n <= 5; ++n) {
        std::string objective = "\"obj\":\"Objective" + std::to_string(n) + "\"";
        EXPECT_GT(TimeOf({R"("ev":"active")", objective, R"("value":true)"}), 0.0) << objective;
    }

    options.playOn = true;
    // Ten seconds more than the panel's time leave room for the three after which the first run
    // ended. A run that ignored playOn would therefore stop with "match-end" and not with "time".
    options.seconds = shown + 10.0;
    ASSERT_EQ(Run(options), kExitOk) << errors.str();
    EXPECT_NE(lines.back().find(R"("reason":"time")"), std::string::npos) << "--play-on plays past the panel";
}

TEST_F(SimulateTest, ADeathAndALandingWithoutParachuteEndOnTheDefeatPanel)
{
    // Which seeds the autoplay player dies at is up to the fight; some of the first few do.
    bool died = false;
    // Stops at the first defeat, before another Run can replace its timeline; the Slurp after the
    // loop relies on `lines` still holding that run.
    for (std::uint64_t seed = 1; seed <= 12 && !died; ++seed) {
        SimulateOptions options;
        options.autoplay = true;
        options.seed = seed;
        options.seconds = 600;
        ASSERT_EQ(Run(options), kExitOk) << errors.str();
        died = lines.back().find(R"("reason":"match-end","outcome":"defeat")") != std::string::npos;
    }
    ASSERT_TRUE(died) << "no autoplay death in twelve seeds";
    std::vector<std::pair<const char*, std::string>> runs = {{"autoplay death", Slurp()}};

    SimulateOptions options;
    options.seconds = 300;
    // The script has no quit step. Once its two steps are done the run plays on until the defeat
    // panel ends it, well before the 300 seconds if all goes right.
    ASSERT_EQ(Run(options, "wait-until active JumpButton 120\nclick JumpButton\n"), kExitOk) << errors.str();
    runs.emplace_back("landing without parachute", Slurp());
    for (const auto& [what, timeline] : runs) {
        SCOPED_TRACE(what);
        // Cuts out the last line by searching backwards for the text that starts each line, since
        // Slurp has joined them into one string.
        std::string last = timeline.substr(timeline.rfind("{\"t\""));
        EXPECT_NE(last.find(R"("reason":"match-end","outcome":"defeat")"), std::string::npos) << last;
        EXPECT_NE(timeline.find(R"("obj":"Title","value":"Game Over")"), std::string::npos);
        EXPECT_NE(timeline.find(R"("obj":"SubTitle","value":"Better Luck!")"), std::string::npos);
    }
}

TEST_F(SimulateTest, TheZoneCountdownNeverShowsANegativeNumber)
{
    SimulateOptions options;
    options.autoplay = true;
    options.playOn = true;
    ASSERT_EQ(Run(options), kExitOk) << errors.str();
    int zeros = 0;
    int shown = 0;
    for (const std::string& line : lines) {
        // Both fragments are needed: the same object can have other events, such as being switched
        // on, that carry no countdown text.
        if (line.find(R"("obj":"WaitTimeText")") == std::string::npos ||
            line.find(R"("ev":"text")") == std::string::npos) {
            continue;
        }
        // The key with its opening quote takes nine characters, and the value ends at the next
        // quote: `"value":"12"}` gives 12. It stays text, so that a minus sign is seen as the
        // player would see it, even before a zero.
        std::string value = line.substr(line.find(R"("value":")") + 9);
        value = value.substr(0, value.find('"'));
        ++shown;
        EXPECT_NE(value.front(), '-') << line;
        zeros += value == "0" ? 1 : 0;
    }
    EXPECT_GT(shown, 0);
    // The player leaves the level with the game-over key once it is cleared, four stages in on this seed.
    EXPECT_GE(zeros, 4) << "the zone runs through several stages";
}

} // namespace
} // namespace dz::app

namespace dz::app {
namespace {

// For runs that start at the boot scene, the menu or a scene given by name, where the order of
// scenes matters. Unlike the fixture above it appends each timeline to `lines`, so a test that
// runs more than once must clear them between runs.
class FromLaunchTest : public ::testing::Test {
  protected:
    int Run(SimulateOptions options, const std::string& script)
    {
        if (!script.empty()) {
            options.script = dir.Path() / "script.txt";
            std::ofstream(*options.script) << script;
        }
        options.trace = dir.Path() / "trace.jsonl";
        std::ostringstream out;
        int code = RunSimulate(options, out, errors);
        std::ifstream in(*options.trace);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return code;
    }
    // Returns copies in timeline order, so front() is the earliest match and back() the latest.
    // The result stays valid when `lines` changes.
    std::vector<std::string> Matching(std::string_view fragment) const
    {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            if (line.find(fragment) != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }
    // The scenes loaded, in order.
    std::vector<std::string> SceneOrder()
    {
        std::vector<std::string> order;
        for (const std::string& line : Matching(R"("ev":"scene")")) {
            // Eight characters is the length of the key with its opening quote, so `at` is the
            // first letter of the name and the next quote ends it.
            std::size_t at = line.find(R"("name":")") + 8;
            order.push_back(line.substr(at, line.find('"', at) - at));
        }
        return order;
    }
    test::TempDir dir;
    std::vector<std::string> lines;
    std::ostringstream errors;
};

// From the boot bar through the menu's level list into a battle royale, a fall without a parachute to the end
// panel, and back to the menu by the panel's button; the run plays on in the menu rather than ending there.
TEST_F(FromLaunchTest, BootMenuLevelListBattleRoyaleAndBackToTheMenu)
{
    SimulateOptions options;
    options.start = "Boot";
    options.seconds = 300;
    // "MainMenu" means two things here: after `scene` it is the menu's scene, after `active` and
    // `click` it is the button on the end panel. The 4 second wait outlasts the three seconds
    // after which the autoplay campaign run ends on its panel, so it shows that a run from launch
    // goes on.
    const std::string script = "wait-until scene MainMenu 10\n"
                               "click newGame\n"
                               "wait-until active \"Level 1\" 5\n"
                               "click \"Level 1\"\n"
                               "wait-until scene BattleRoyale 30\n"
                               "wait-until active JumpButton 120\n"
                               "click JumpButton\n"
                               "wait-until active MainMenu 120\n"
                               "wait 4\n"
                               "click MainMenu\n"
                               "wait-until scene MainMenu 30\n"
                               "wait 2\n"
                               "quit\n";
    ASSERT_EQ(Run(options, script), kExitOk) << errors.str();
    EXPECT_EQ(SceneOrder(),
              (std::vector<std::string>{"Boot", "MainMenu", "LoadingScreen", "BattleRoyale", "MainMenu"}));
    // The game configuration is among the managers made at launch, in the boot scene, before the menu loads.
    std::vector<std::string> configurations = Matching(R"("ev":"spawn","obj":"GameConfiguration")");
    ASSERT_FALSE(configurations.empty());
    // Both searches return the position of a line, so this compares the order in the timeline and
    // would hold even for two events with the same time.
    EXPECT_LT(std::find(lines.begin(), lines.end(), configurations.front()),
              std::find(lines.begin(), lines.end(), Matching(R"("name":"MainMenu")").front()));
    std::vector<std::string> scales = Matching(R"("ev":"timescale")");
    ASSERT_FALSE(scales.empty());
    // The last change of the time scale must bring it back to 1; otherwise the menu would go on at
    // the slowed pace of the end panel.
    EXPECT_NE(scales.back().find(R"("value":1)"), std::string::npos) << scales.back();
    EXPECT_NE(lines.back().find(R"("reason":"quit")"), std::string::npos) << lines.back();
    for (const std::string& line : Matching(R"("ev":"pref")")) {
        // Checks each write of the mode, not just the last one, so a brief wrong value on the way
        // fails too. Other preference writes are ignored.
        if (line.find(R"("key":"GameMode")") != std::string::npos) {
            EXPECT_NE(line.find("Battle Royale Mode"), std::string::npos) << line;
        }
    }
}

// With an empty script, the autoplay player has to press the menu's buttons itself. Exactly four
// scene lines are expected in 40 seconds: boot, menu, loading screen and level, so index 3 is the
// level.
TEST_F(FromLaunchTest, TheAutoplayPlayerStartsABattleRoyaleFromTheMenusLevelList)
{
    SimulateOptions options;
    options.start = "Boot";
    options.autoplay = true;
    options.seconds = 40;
    ASSERT_EQ(Run(options, ""), kExitOk) << errors.str();
    std::vector<std::string> scenesSeen = Matching(R"("ev":"scene")");
    ASSERT_EQ(scenesSeen.size(), 4u);
    EXPECT_NE(scenesSeen[3].find(R"("name":"BattleRoyale")"), std::string::npos);
    EXPECT_FALSE(Matching(R"("ev":"click","obj":"Level 1")").empty());
    EXPECT_FALSE(Matching(R"("value":"Battle Royale Mode")").empty());
}

// Every match ends on its panel and leads back to the menu for the next: a defeat on the defeat panel, a cleaned-out
// battle royale (which has no victory of its own) through the game-over key. Seed 1's player clears the map,
// seed 6's is killed.
TEST_F(FromLaunchTest, TheAutoplayPlayerGoesBackToTheMenuFromEachMatchsPanelAndStartsTheNext)
{
    struct Case {
        std::uint64_t seed;
        const char* title;
        bool endKey;
    };
    const Case cases[] = {{1, "Game Finished", true}, {4, "Game Over", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        // Run appends here, and without this the second case would be judged by the scenes of the
        // first.
        lines.clear();
        SimulateOptions options;
        options.start = "Boot";
        options.autoplay = true;
        options.seed = c.seed;
        options.seconds = 300;
        ASSERT_EQ(Run(options, ""), kExitOk) << errors.str();
        std::vector<std::string> order;
        for (const std::string& line : Matching(R"("ev":"scene")")) {
            std::size_t at = line.find(R"("name":")") + 8;
            order.push_back(line.substr(at, line.find('"', at) - at));
        }
        // An assertion and not an expectation, because the search below relies on it: with two
        // menu scenes in the list, it is sure to find the second.
        ASSERT_EQ(order, (std::vector<std::string>{"Boot", "MainMenu", "LoadingScreen", "BattleRoyale", "MainMenu",
                                                   "LoadingScreen", "BattleRoyale"}));
        // Up to the menu's second showing: the panel's title, the key or not, and the clock back at full speed.
        auto menuAgain = std::find_if(lines.begin(), lines.end(), [n = 0](const std::string& line) mutable {
            return line.find(R"("ev":"scene","name":"MainMenu")") != std::string::npos && ++n == 2;
        });
        std::vector<std::string> firstMatch(lines.begin(), menuAgain);
        auto has = [&](std::string_view fragment) {
            return std::any_of(firstMatch.begin(), firstMatch.end(),
                               [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
        };
        EXPECT_TRUE(has(std::string(R"("obj":"Title","value":")") + c.title + "\""));
        // Compared with the flag and not merely required, so that a defeat must come without the
        // game-over key as surely as a cleared map needs it.
        EXPECT_EQ(has(R"("ev":"input","name":"End")"), c.endKey);
        EXPECT_TRUE(has(R"("ev":"click","obj":"MainMenu")"));
        std::string lastScale;
        for (const std::string& line : firstMatch) {
            if (line.find(R"("ev":"timescale")") != std::string::npos) {
                lastScale = line;
            }
        }
        // The last change before the menu loads again has to be back at 1. If there was no change
        // at all, the text is empty and the check fails as well.
        EXPECT_NE(lastScale.find(R"("value":1})"), std::string::npos) << lastScale;
    }
}

// A run hands a level over through the store only on the level path; from launch or the menu the store keeps what
// the player chose (nothing, on a fresh store), and a level started directly is played in its own mode.
TEST_F(FromLaunchTest, OnlyTheLevelPathWritesTheHandOverAndALevelStartedDirectlyPlaysItsOwnMode)
{
    struct Case {
        const char* start;
        const char* stored;
        double seconds;
        const char* modeAtEnd;
    };
    // A null `stored` leaves the mode unwritten, and a null `modeAtEnd` means the key must not
    // exist at the end. Rows starting at the boot scene or menu keep what was stored, or nothing.
    // The others end with the mode of the level played: `Campaign` with a stored "Battle Royale
    // Mode" must finish with "Campaign Mode".
    const Case cases[] = {
        {"Boot", nullptr, 6, nullptr},
        {"MainMenu", nullptr, 2, nullptr},
        {"MainMenu", "Campaign Mode", 2, "Campaign Mode"},
        {"Boot", "Campaign Mode", 6, "Campaign Mode"},
        {"", "Campaign Mode", 5, "Battle Royale Mode"},
        {"LoadingScreen", "Campaign Mode", 5, "Battle Royale Mode"},
        {"BattleRoyale", "Campaign Mode", 3, "Battle Royale Mode"},
        {"Campaign", "Battle Royale Mode", 3, "Campaign Mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "--start '" << c.start << "', stored " << (c.stored ? c.stored : "nothing"));
        lines.clear();
        SimulateOptions options;
        options.start = c.start;
        options.seconds = c.seconds;
        // Captures the case by reference, which is fine because the call to Run finishes inside
        // the same turn of the loop. The stored mode plays the part of a choice made in an earlier
        // session.
        options.setUp = [&](World& world) {
            world.Prefs().SetInt(keys::kRate, 1);
            if (c.stored != nullptr) {
                world.Prefs().SetString(keys::kGameMode, c.stored);
            }
        };
        bool hasMode = false;
        std::string mode;
        bool hasScene = false;
        std::string scene;
        bool playable = false;
        // Copies what the checks need into the variables outside, so that nothing after Run has to
        // touch the world again.
        options.atEnd = [&](World& world) {
            hasMode = world.Prefs().HasKey(keys::kGameMode);
            mode = world.Prefs().GetString(keys::kGameMode);
            hasScene = world.Prefs().HasKey(keys::kSceneToLoad);
            scene = world.Scenes().ActiveSceneName();
            // There may be no match manager in the menu. `playable` then stays false, which does
            // no harm because it is only checked when the run ends in one of the two level scenes.
            if (myGameManager* manager = myGameManager::Instance(world).Get()) {
                // The list is tested before its first entry is read, and the entry may itself be
                // null. Either case counts as not playable instead of crashing the test.
                const GameObject* heli = manager->obj_heliCopter.empty() ? nullptr : manager->obj_heliCopter[0].Get();
                const MapMarker* objective = manager->Objectives.empty() ? nullptr : manager->Objectives[0].Get();
                // A level counts as started in its own mode when that mode's first object is
                // active in the hierarchy: the helicopter for the battle royale, the first
                // objective for the campaign. The stored text alone would not show that the level
                // was really set up that way.
                playable = scene == scenes::kBattleRoyale
                               ? heli != nullptr && heli->ActiveInHierarchy()
                               : objective != nullptr && objective->gameObject().ActiveInHierarchy();
            }
        };
        ASSERT_EQ(Run(options, ""), kExitOk) << errors.str();
        EXPECT_EQ(hasMode, c.modeAtEnd != nullptr) << mode;
        if (c.modeAtEnd != nullptr) {
            EXPECT_EQ(mode, c.modeAtEnd);
        }
        EXPECT_FALSE(hasScene) << "the loading scene took the scene to load, or nothing wrote one";
        if (scene == scenes::kBattleRoyale || scene == scenes::kCampaign) {
            EXPECT_TRUE(playable) << scene;
        } else {
            EXPECT_EQ(scene, scenes::kMainMenu);
        }
    }
}

// The reason "game-quit" is told apart from the "quit" of a script step. The script has no such
// step and still has a wait to play, so only the accepted popup can have ended the run this way.
TEST_F(FromLaunchTest, QuittingFromTheMenuEndsTheRunWithItsOwnReason)
{
    SimulateOptions options;
    options.start = "MainMenu";
    options.seconds = 60;
    ASSERT_EQ(Run(options, "wait 0.5\nclick Quit\nclick AcceptButton\nwait 1\n"), kExitOk) << errors.str();
    EXPECT_NE(lines.back().find(R"("reason":"game-quit")"), std::string::npos) << lines.back();
}

// The arrow keys walk the main menu's column the way its buttons are drawn, Return presses the focused one, and
// the level list's first entry, focused as the list opens, is pressed by Return too: the menu without a pointer.
TEST_F(FromLaunchTest, TheArrowKeysAndReturnWalkTheRealMainMenuIntoAMatch)
{
    SimulateOptions options;
    options.start = "MainMenu";
    // Seed 2: the menu opens without the rate prompt.
    options.seed = 2;
    options.seconds = 60;
    options.uiDump = dir.Path() / "ui.json";
    // The arrow keys fall at about 1.0, 1.1, 1.2 and 1.3 seconds and Return at about 1.4. A dump
    // at 1.35 therefore catches the focus after the last arrow but before the list opens. Changing
    // a wait in the script moves this window.
    options.uiDumpAt = 1.35;
    const std::string script = "wait 1\n"
                               "key DownArrow\n" // nothing focused: the item nearest the middle
                               "wait 0.1\nkey DownArrow\n"
                               "wait 0.1\nkey UpArrow\n"
                               "wait 0.1\nkey UpArrow\n"
                               "wait 0.1\nkey Return\n"
                               "wait 1\nkey Return\n"
                               "wait-until scene BattleRoyale 30\n"
                               "quit\n";
    ASSERT_EQ(Run(options, script), kExitOk) << errors.str();
    std::vector<std::string> focus;
    for (const std::string& line : Matching(R"("ev":"select")")) {
        std::size_t at = line.find(R"("obj":")") + 7;
        focus.push_back(line.substr(at, line.find('"', at) - at));
    }
    // Down, down, up, up gives the first four entries. The fifth comes without an arrow key: the
    // list opened by Return focuses its first level by itself, and the second Return presses it.
    EXPECT_EQ(focus, (std::vector<std::string>{"FromMainMenuToStartMenu", "FromMainMenuToCharMenu",
                                               "FromMainMenuToStartMenu", "newGame", "Level 1"}));
    std::vector<std::string> clicks = Matching(R"("ev":"click")");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_NE(clicks[0].find(R"("obj":"newGame")"), std::string::npos) << clicks[0];
    EXPECT_NE(clicks[1].find(R"("obj":"Level 1")"), std::string::npos) << clicks[1];
    EXPECT_FALSE(Matching(R"("ev":"scene","name":"BattleRoyale")").empty());

    // Between the last arrow and Return the dump shows the focus on the Play button.
    std::ifstream in(*options.uiDump);
    // With exceptions switched off, a missing or broken dump gives a discarded value that is not
    // an object, so the next line fails the test cleanly instead of throwing.
    nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(dump.is_object());
    std::vector<std::string> focused;
    for (const auto& e : dump["elements"]) {
        if (e["focused"].get<bool>()) {
            focused.push_back(e["name"].get<std::string>());
        }
    }
    // Compares the whole list, so a second element that also claims the focus fails the test.
    EXPECT_EQ(focused, std::vector<std::string>{"newGame"});
}

// What a player sees of the menu as it opens: the words on its buttons, each where a finger can press it, and
// nothing of the screens it is not on.
TEST_F(FromLaunchTest, TheUiDumpOfTheMainMenuShowsItsButtonsWithTheirWordsAsPointerTargets)
{
    SimulateOptions options;
    options.start = "MainMenu";
    options.seed = 2;
    options.seconds = 2;
    options.uiDump = dir.Path() / "ui.json";
    ASSERT_EQ(Run(options, ""), kExitOk) << errors.str();
    std::ifstream in(*options.uiDump);
    nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(dump["width"], 640);
    EXPECT_EQ(dump["height"], 360);
    struct Seen {
        std::string kind;
        std::string text;
        bool target;
        std::vector<double> rect;
    };
    // Keyed by name, so of two elements with the same name the later one remains. The checks at
    // the end use absence from this map to show that a screen is closed.
    std::map<std::string, Seen> seen;
    for (const auto& e : dump["elements"]) {
        seen[e["name"].get<std::string>()] = {e["kind"].get<std::string>(), e["text"].get<std::string>(),
                                              e["pointer_target"].get<bool>(), e["rect"].get<std::vector<double>>()};
    }
    const std::pair<const char*, const char*> buttons[] = {
        {"newGame", "Play"}, {"FromMainMenuToOptionsMenu", "Options"}, {"RateUs", "Rate us"}, {"Quit", "Quit"}};
    for (const auto& [name, words] : buttons) {
        SCOPED_TRACE(name);
        ASSERT_EQ(seen.count(name), 1u);
        // Reading with `[]` would insert an empty entry for an unknown name; the count asserted
        // above rules that out.
        const Seen& b = seen[name];
        EXPECT_EQ(b.kind, "button");
        EXPECT_EQ(b.text, words);
        EXPECT_TRUE(b.target);
        ASSERT_EQ(b.rect.size(), 4u);
        // The four numbers are read as left, one vertical edge, right and the other vertical edge.
        // Both sizes must be positive, and the last edge must lie within the height of 360.
        EXPECT_GE(b.rect[0], 0.0);
        EXPECT_GT(b.rect[2], b.rect[0]);
        EXPECT_GT(b.rect[3], b.rect[1]);
        EXPECT_LE(b.rect[3], 360.0);
    }
    EXPECT_EQ(seen.count("Level 1"), 0u) << "the level list is not open";
    EXPECT_EQ(seen.count("AcceptButton"), 0u) << "no popup";
}

// The path from launch through a match and back, pressed where a player presses: every button is tapped.
TEST_F(FromLaunchTest, TapsTakeAPlayerFromLaunchThroughAMatchAndBackToTheMenu)
{
    SimulateOptions options;
    options.start = "Boot";
    options.seconds = 300;
    // Seed 1: the first start offers the rate prompt over the menu, and a player says no to it first.
    const std::string script = "wait-until scene MainMenu 10\n"
                               "wait 0.5\n"
                               "tap DenyButton\n"
                               "wait 0.5\n"
                               "tap newGame\n"
                               "wait-until active \"Level 1\" 5\n"
                               "wait 0.5\n"
                               "tap \"Level 1\"\n"
                               "wait-until scene BattleRoyale 30\n"
                               "wait-until active JumpButton 120\n"
                               "tap JumpButton\n"
                               "wait-until active MainMenu 120\n"
                               "wait 4\n"
                               "tap MainMenu\n"
                               "wait-until scene MainMenu 30\n"
                               "wait 2\n"
                               "quit\n";
    ASSERT_EQ(Run(options, script), kExitOk) << errors.str();
    EXPECT_EQ(SceneOrder(),
              (std::vector<std::string>{"Boot", "MainMenu", "LoadingScreen", "BattleRoyale", "MainMenu"}));
}

} // namespace
} // namespace dz::app
