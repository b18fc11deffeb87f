#include "app/Autoplay.hpp"

#include "app/Batch.hpp"
#include "app/Simulate.hpp"
#include "support/TempDir.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace dz::app {
namespace {

// An autoplay run of the battle royale, its timeline read back, and a reader that walks it forward.
class AutoplayRun : public ::testing::Test {
  protected:
    // Appends to lines, so a test that runs more than once clears them first. A failed ASSERT
    // leaves only this function: the test that called it goes on with whatever lines holds.
    void Run(SimulateOptions options)
    {
        options.autoplay = true;
        options.trace = dir.Path() / "trace.jsonl";
        std::ostringstream out;
        std::ostringstream errors;
        ASSERT_EQ(RunSimulate(options, out, errors), kExitOk) << errors.str();
        std::ifstream in(*options.trace);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
    }
    // Index of the first line from `from` on that holds every fragment; lines.size() when none does.
    std::size_t Find(std::initializer_list<std::string> fragments, std::size_t from = 0) const
    {
        for (std::size_t i = from; i < lines.size(); ++i) {
            bool all = true;
            for (const std::string& f : fragments) {
                all = all && lines[i].find(f) != std::string::npos;
            }
            if (all) {
                return i;
            }
        }
        return lines.size();
    }
    // Each search restarts one line past the last hit, so a line counts once however often it
    // holds the fragments.
    std::size_t Count(std::initializer_list<std::string> fragments) const
    {
        std::size_t n = 0;
        for (std::size_t i = Find(fragments); i < lines.size(); i = Find(fragments, i + 1)) {
            ++n;
        }
        return n;
    }
    bool Found(std::size_t at) const { return at < lines.size(); }

    test::TempDir dir;
    std::vector<std::string> lines;
};

// The autoplay player as a user runs it: a seeded battle royale with nothing but the bot at the controls.
TEST_F(AutoplayRun, ASeededRunJumpsOpensTheParachuteLandsAndShoots)
{
    for (std::uint64_t seed : {1u, 7u}) {
        SCOPED_TRACE(seed);
        lines.clear();
        SimulateOptions options;
        options.seed = seed;
        options.seconds = 150;
        Run(options);
        // These searches all start at the first line, so finding the events says nothing about
        // their order; the comparisons below do that.
        std::size_t jumped = Find({R"("ev":"click","obj":"JumpButton")"});
        std::size_t opened = Find({R"("ev":"click","obj":"ParachuteButton")"});
        std::size_t landed = Find({R"("ev":"active","obj":"SafeAreas")", R"("value":true)"});
        std::size_t fired = Find({R"("ev":"click","obj":"FireButton")"});
        std::size_t killed = Find({R"("ev":"text","obj":"KilledEnemyText","value":"1")"});
        // Not found reads as the end of the timeline, after everything: each must be there.
        ASSERT_TRUE(Found(jumped) && Found(opened) && Found(landed) && Found(fired) && Found(killed));
        EXPECT_GT(opened, jumped) << "the parachute opened after the jump";
        EXPECT_FALSE(Found(Find({"Noparachute"}))) << "landed with the parachute";
        EXPECT_GT(landed, opened) << "landed and handed over to the zone";
        EXPECT_GT(fired, landed) << "fired on the ground";
        EXPECT_GT(killed, fired) << "and hit: an enemy down";
    }
}

TEST_F(AutoplayRun, TheDroneDropsABoxThatIsOpenedThroughARewardedVideoAndItsGiftApplied)
{
    SimulateOptions options;
    options.seed = 1;
    options.seconds = 110;
    Run(options);

    std::size_t shown = Find({R"("ev":"active")", R"("obj":"Drone")", R"("value":true)"});
    ASSERT_TRUE(Found(shown)) << "the drone is shown";
    // The fragment leaves out the closing quote after LootBox, so it matches each object whose
    // name starts that way, such as the LootBoxHealth checked below.
    std::size_t dropped = Find({R"("ev":"spawn")", R"("obj":"LootBox)"}, shown);
    ASSERT_TRUE(Found(dropped)) << "it drops a box";
    std::size_t another = Find({R"("ev":"spawn")", R"("obj":"LootBox)"}, dropped + 1);
    EXPECT_FALSE(Found(another)) << "one box";
    std::size_t gift = Find({R"("text":"Gift key )"}, dropped);
    ASSERT_TRUE(Found(gift));

    // Each search starts where the one before it ended. A miss gives lines.size(), and a search
    // from there gives lines.size() again, so one check of the last step covers the whole chain
    // and its order.
    std::size_t open = Find({R"("ev":"click")", R"("obj":"btn_OpenBox")"}, dropped);
    std::size_t panel = Find({R"("obj":"pnl_WatchVideo")", R"("value":true)"}, open);
    std::size_t watch = Find({R"("ev":"click")", R"("obj":"btn_WatchVideo")"}, panel);
    std::size_t reward = Find({R"("ev":"ad")", R"("format":"rewarded")", R"("event":"reward")"}, watch);
    std::size_t offered = Find({R"("obj":"pnl_CollectReward")", R"("value":true)"}, reward);
    std::size_t collect = Find({R"("ev":"click")", R"("obj":"btn_CollectReward")"}, offered);
    std::size_t opened = Find({R"("ev":"anim")", R"("obj":"Lid")", R"("state":"Open")"}, collect);
    ASSERT_TRUE(Found(opened)) << "open, watch, reward, collect and the box's opening, in that order";
    EXPECT_EQ(Count({R"("ev":"click")", R"("obj":"btn_CollectReward")"}), 1u);

    // This seed's box holds health, and the player is unhurt by then: the gift pays out in money.
    ASSERT_NE(lines[dropped].find(R"("obj":"LootBoxHealth")"), std::string::npos) << lines[dropped];
    std::string text = lines[gift];
    // The number follows the last space of the line, and stoi stops at the first character that is
    // no digit. A line ending in ` 50"}` gives 50, and the preference looked for next is then 300
    // + 50 = 350.
    int value = std::stoi(text.substr(text.rfind(' ') + 1));
    std::size_t paid =
        Find({R"("ev":"pref")", R"("key":"Dollars")", R"("value":)" + std::to_string(300 + value)}, collect);
    // The payment must come within ten timeline lines of the click, which ties it to this gift and
    // not to money earned later.
    EXPECT_TRUE(Found(paid) && paid < collect + 10) << "300 + " << value << " \"Dollars\" as the gift is collected";
}

// Without a video that pays, the box stays closed and the autoplay player moves on.
TEST_F(AutoplayRun, WithoutARewardTheBoxStaysClosed)
{
    struct Case {
        const char* name;
        double fill;
        const char* outcome;
        // The button the bot must press to leave the panel: it differs between an ad that is not
        // there and one that was skipped.
        const char* closedWith;
    };
    for (const Case& c :
         {Case{"no ad loads", 0.0, "completed", "btn_OK"}, Case{"every ad is skipped", 1.0, "skipped", "btn_Cancel"}}) {
        SCOPED_TRACE(c.name);
        lines.clear();
        SimulateOptions options;
        options.seed = 1;
        options.seconds = 150;
        options.adFill = c.fill;
        options.adOutcome = c.outcome;
        Run(options);
        std::size_t open = Find({R"("ev":"click")", R"("obj":"btn_OpenBox")"});
        ASSERT_TRUE(Found(open));
        // The quote added after the name closes the fragment, so that only an object with exactly
        // this name matches.
        EXPECT_TRUE(Found(Find({R"("ev":"click")", std::string(R"("obj":")") + c.closedWith + "\""}, open)));
        // Searched from the first line on, not from the click: neither the reward panel nor any
        // animation of the lid may appear in the whole run.
        EXPECT_FALSE(Found(Find({R"("obj":"pnl_CollectReward")", R"("value":true)"})));
        EXPECT_FALSE(Found(Find({R"("ev":"anim")", R"("obj":"Lid")"})));
        EXPECT_EQ(Count({R"("ev":"click")", R"("obj":"btn_OpenBox")"}), 1u) << "a box given up is not tried again";
    }
}

// The free fall's forces come once a frame, so the higher the rate the sooner the ground: opened by the height
// left, the parachute lands every match at every supported rate.
TEST(AutoplayLanding, TheAutoplayPlayerLandsAtEverySupportedFrameRate)
{
    test::TempDir dir;
    for (int fps : {kMinFps, 60, 200, kMaxFps}) {
        SCOPED_TRACE(fps);
        BatchOptions options;
        options.matches = 40;
        options.jobs = 4;
        options.fps = fps;
        // Long enough for the slowest dive, at 30 fps, to come down.
        options.seconds = fps < 60 ? 130.0 : 70.0;
        options.out = dir.Path() / ("lines-" + std::to_string(fps) + ".jsonl");
        std::ostringstream summary;
        std::ostringstream errors;
        ASSERT_EQ(RunBatch(options, summary, errors), kExitOk) << errors.str();
        std::ifstream in(*options.out);
        int lines = 0;
        for (std::string line; std::getline(in, line); ++lines) {
            EXPECT_EQ(line.find(R"("cause":"landing")"), std::string::npos) << line;
            EXPECT_EQ(line.find(R"("landing":null)"), std::string::npos) << line;
        }
        EXPECT_EQ(lines, 40);
    }
}

} // namespace
} // namespace dz::app
