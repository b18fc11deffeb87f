/*
 * Checks the JSON lines that the timeline writes, one for each record, and the log lines that also
 * end up there. The clock supplies the time and frame keys at the front, then the chained calls
 * add fields in the order they are made. ToMemory has to come before the records so that Lines can
 * be read back. Awkward names, numbers that are not finite and broken UTF-8 are fed in, and a
 * separate JSON parser judges the result.
 */
#include "platform/trace/Timeline.hpp"
#include "platform/log/Log.hpp"
#include "platform/time/GameClock.hpp"

#include "platform/core/World.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace dz {
namespace {

TEST(Timeline, WritesHeaderKeysFirstThenFieldsInOrder)
{
    GameClock clock;
    // One frame of half a second gives the header values to expect: both times at 0.5 and frame 1.
    clock.BeginFrame(0.5f);
    Timeline timeline(clock);
    timeline.ToMemory();
    timeline.Record("spawn").Str("obj", "Sky\"Diver").Int("id", 7).Null("parent");
    // The nearest float to 0.0001 is slightly below it, yet the line must show the short form and
    // not the digits of the widened double.
    timeline.Record("timescale").Float("value", 0.0001f);
    ASSERT_EQ(timeline.Lines().size(), 2u);
    EXPECT_EQ(timeline.Lines()[0],
              R"({"t":0.5000,"rt":0.5000,"f":1,"ev":"spawn","obj":"Sky\"Diver","id":7,"parent":null})");
    EXPECT_EQ(timeline.Lines()[1], R"({"t":0.5000,"rt":0.5000,"f":1,"ev":"timescale","value":0.0001})");
}

TEST(Timeline, EveryLineStaysJsonWhateverTheNumbersAndTextsCarry)
{
    std::string controls;
    // Collects the control characters 1 to 31, which JSON does not allow unescaped inside a
    // string; zero is left out.
    for (char c = 1; c < 0x20; ++c) {
        controls.push_back(c);
    }
    // The space after \x7f also ends the escape, since the "e" of "end" is itself a hex digit.
    const std::string awkward = "Sky\"Diver\\" + controls + "\x7f end";
    constexpr float kInf = std::numeric_limits<float>::infinity();

    World world(WorldOptions::Quiet());
    // Switched on before the object is created, so that its spawn line is captured too.
    world.GetTimeline().ToMemory();
    world.CreateGameObject(awkward);
    world.GetLog().Info(awkward);
    world.GetTimeline()
        .Record("numbers")
        .Float("nan", std::nanf(""))
        .Float("inf", kInf)
        .Float("-inf", -kInf)
        .Double("dnan", std::nan(""))
        .Double("dinf", -std::numeric_limits<double>::infinity())
        .Float("small", 1e-30f)
        .Float("big", 3e38f);
    world.Tick(1.0f / 60.0f);

    const auto& lines = world.GetTimeline().Lines();
    ASSERT_GE(lines.size(), 3u);
    // Counts the spawn and the log line that carry the awkward text; without it the loop would
    // pass even if neither had been written.
    int named = 0;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        // Checked before parsing, because parse throws on malformed text while this fails with the
        // line shown.
        ASSERT_TRUE(nlohmann::json::accept(line));
        nlohmann::json j = nlohmann::json::parse(line);
        if (j["ev"] == "spawn" || (j["ev"] == "log" && j["text"] == awkward)) {
            EXPECT_EQ(j.contains("obj") ? j["obj"] : j["text"], awkward) << "read back as written";
            ++named;
        }
        if (j["ev"] == "numbers") {
            // JSON has no way to write NaN or infinity, so null stands in for them.
            for (const char* key : {"nan", "inf", "-inf", "dnan", "dinf"}) {
                EXPECT_TRUE(j[key].is_null()) << key;
            }
            EXPECT_FLOAT_EQ(j["small"].get<float>(), 1e-30f);
            EXPECT_FLOAT_EQ(j["big"].get<float>(), 3e38f);
        }
    }
    EXPECT_EQ(named, 2);
}

// Bytes from a server, a corrupt file or a script's name may be any: what is not well-formed UTF-8 becomes one
// U+FFFD for each ill-formed part, and well-formed text, multi-byte characters included, is kept as it is.
TEST(Timeline, TextThatIsNotUtf8IsWrittenWithReplacementCharacters)
{
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string given;
        std::string written;
    };
    // A cut but so far valid start such as E2 82 counts as one ill-formed part. In E0 80 AF the
    // second byte can't follow the first, so each of the three bytes is replaced alone. Some
    // literals are split because a following "b" or "A" would be read as part of the hex escape.
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"a\xFF"
         "b",
         "a" + r + "b"},
        {"\x80\x80", r + r},                 // lone continuation bytes
        {"\xC0\xAF", r + r},                 // an overlong slash
        {"\xE0\x80\xAF", r + r + r},         // overlong in three bytes
        {"\xED\xA0\x80", r + r + r},         // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r}, // past U+10FFFF
        {"x\xE2\x82", "x" + r},              // a character cut at the end: one replacement
        {"\xE2\x82"
         "A",
         r + "A"}, // cut in the middle, the next one kept
        {"\xF0\x9F\x98"
         "\xC3\xA9",
         r + "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        std::string out;
        Timeline::AppendJsonString(out, c.given);
        EXPECT_EQ(out, "\"" + c.written + "\"");
        // The output already has its quotes, so it can be placed directly as a value.
        ASSERT_TRUE(nlohmann::json::accept("{\"v\":" + out + "}"));
    }
}

TEST(Log, CapturesLinesAndRecordsThemOnTheTimeline)
{
    GameClock clock;
    Timeline timeline(clock);
    timeline.ToMemory();
    // Built last, on top of the timeline, and so destroyed before it.
    Log log(timeline);
    log.SetEcho(false);
    log.Error("Enemy Type is patrolling so you should assign Waypoints group.");
    log.Info("i am here");
    EXPECT_TRUE(log.Contains("i am here"));
    EXPECT_EQ(log.Lines().front().level, LogLevel::Error);
    // Index 1 is the second message; no frame has begun on this clock, so times and frame are
    // zero.
    EXPECT_EQ(timeline.Lines()[1], R"({"t":0.0000,"rt":0.0000,"f":0,"ev":"log","level":"info","text":"i am here"})");
}

} // namespace
} // namespace dz
