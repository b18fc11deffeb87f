#include "platform/log/Log.hpp"
#include "platform/time/GameClock.hpp"
#include "platform/trace/Timeline.hpp"

#include <gtest/gtest.h>

namespace dz {
namespace {

TEST(Timeline, WritesHeaderKeysFirstThenFieldsInOrder)
{
    GameClock clock;
    clock.BeginFrame(0.5f);
    Timeline timeline(clock);
    timeline.ToMemory();
    timeline.Record("spawn").Str("obj", "Sky\"Diver").Int("id", 7).Null("parent");
    timeline.Record("timescale").Float("value", 0.0001f);
    ASSERT_EQ(timeline.Lines().size(), 2u);
    EXPECT_EQ(timeline.Lines()[0],
              R"({"t":0.5000,"rt":0.5000,"f":1,"ev":"spawn","obj":"Sky\"Diver","id":7,"parent":null})");
    EXPECT_EQ(timeline.Lines()[1], R"({"t":0.5000,"rt":0.5000,"f":1,"ev":"timescale","value":0.0001})");
}

TEST(Log, CapturesLinesAndRecordsThemOnTheTimeline)
{
    GameClock clock;
    Timeline timeline(clock);
    timeline.ToMemory();
    Log log(timeline);
    log.SetEcho(false);
    log.Error("Enemy Type is patrolling so you should assign Waypoints group.");
    log.Info("i am here");
    EXPECT_TRUE(log.Contains("i am here"));
    EXPECT_EQ(log.Lines().front().level, LogLevel::Error);
    EXPECT_EQ(timeline.Lines()[1], R"({"t":0.0000,"rt":0.0000,"f":0,"ev":"log","level":"info","text":"i am here"})");
}

} // namespace
} // namespace dz
