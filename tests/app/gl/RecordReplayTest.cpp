/*
 * Plays whole games through RunPlay with made-up window events, then runs the recorded input
 * script through RunSimulate and compares the two traces line by line. Each test gives PlayOptions
 * an events callback that counts its own frames and returns the input due in each, sometimes after
 * looking in the World for a button. RunPlay leaves a trace and a script in the test's temporary
 * folder; the script is searched for the expected steps, and both traces go through GameLines
 * before they are compared. The files are read back from disk, so RunPlay has to return first.
 */
#include "app/Play.hpp"
#include "app/Simulate.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/UiView.hpp"
#include "support/TempDir.hpp"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace dz::app {
namespace {

// The window and the layout in Middle share this size, so a point Middle finds is the pixel where
// a click on that button must land.
constexpr int kWidth = 320;
constexpr int kHeight = 180;

// The timeline without the lines that say where input came from (the window's or the script's own): those
// differ by design, everything the game did must not.
std::vector<std::string> GameLines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // An input line with any other name stays in and has to match.
        bool fromInput = line.find("\"ev\":\"input\"") != std::string::npos &&
                         (line.find("\"name\":\"window\"") != std::string::npos ||
                          line.find("\"name\":\"script\"") != std::string::npos);
        // The closing line is left out too, so a difference there does not fail the comparison.
        bool end = line.find("\"ev\":\"end\"") != std::string::npos;
        if (!fromInput && !end) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The input script the window wrote.
std::string Recorded(const PlayOptions& play)
{
    // The record path must be set, as it is dereferenced unchecked. A file that cannot be opened
    // gives an empty string, and the searches for steps then fail.
    std::ifstream in(*play.record);
    std::stringstream script;
    script << in.rdbuf();
    return script.str();
}

// Plays the window's recording under simulate for as long as the window played, and expects the same game line for
// line.
void ExpectReplaysTheSame(const PlayOptions& play, const std::filesystem::path& folder)
{
    // Everything not set here keeps its default, so a test that changes another game option has to
    // carry it over for both runs to start alike.
    SimulateOptions replay;
    replay.seconds = play.game.seconds;
    replay.playOn = true;
    replay.script = *play.record;
    replay.trace = folder / "replay.jsonl";
    std::ostringstream out, err;
    // A failed ASSERT leaves only this helper, not the calling test, so the tests call it last.
    ASSERT_EQ(RunSimulate(replay, out, err), kExitOk) << err.str();
    std::vector<std::string> window = GameLines(*play.game.trace);
    std::vector<std::string> again = GameLines(*replay.trace);
    // GameLines returns nothing for a file it cannot open, and two empty traces would agree; this
    // keeps that from passing.
    ASSERT_GT(window.size(), 100u);
    ASSERT_EQ(window.size(), again.size());
    for (std::size_t i = 0; i < window.size(); ++i) {
        // Stops at the first difference, the line where the two games part.
        ASSERT_EQ(window[i], again[i]) << "line " << i;
    }
}

// Where the first active object of that name was drawn, in picture pixels.
std::optional<glm::vec2> Middle(World& world, const char* name)
{
    // Laid out afresh on each call, so the answer fits the world as it is in this frame. A name
    // with no target gives nullopt, which the callbacks take as not showing yet.
    UiView ui = BuildUi(world, kWidth, kHeight, nullptr);
    for (const UiTarget& t : ui.targets) {
        if (t.object && t.object->Name() == name) {
            // Corners (100, 40) and (140, 60) give (120, 50).
            return (t.min + t.max) * 0.5f;
        }
    }
    return std::nullopt;
}

// The button, motion and size fields keep their defaults; callers that need others set them on the
// result.
WindowEvent Event(WindowEvent::Kind kind, glm::vec2 at = glm::vec2(0.0f), Key key = Key::None)
{
    WindowEvent e;
    e.kind = kind;
    e.at = at;
    e.key = key;
    return e;
}

TEST(RecordReplayTest, AGamePlayedThroughTheWindowPlaysTheSameFromItsRecordedScript)
{
    test::TempDir dir;
    PlayOptions play;
    play.width = kWidth;
    play.height = kHeight;
    // At 60 frames a second this is 2400 frames, so the last scripted input, at frame 1560, falls
    // well inside the play.
    play.game.seconds = 40.0;
    play.game.trace = dir.Path() / "window.jsonl";
    play.record = dir.Path() / "recorded.txt";
    int frame = 0;
    // Negative until the jump is clicked; frame is already at least 1 when it is stored here.
    int jumpedAt = -1;
    bool chute = false;
    using Kind = WindowEvent::Kind;
    play.events = [&](World& world) {
        std::vector<WindowEvent> events;
        ++frame;
        if (frame == 20) {
            events.push_back(Event(Kind::KeyDown, {}, Key::W));
        }
        if (frame == 50) {
            events.push_back(Event(Kind::KeyUp, {}, Key::W));
            WindowEvent look = Event(Kind::MouseDown, {10, 10});
            look.button = 3;
            events.push_back(look);
            // The pointer moves 20 across and 0 down while the motion says 20 and -5. The expected
            // LookX 1 and LookY 0.25 therefore follow the motion, at 20 to the unit with the
            // vertical sign turned over.
            WindowEvent move = Event(Kind::MouseMove, {30, 10});
            move.motion = {20, -5};
            events.push_back(move);
        }
        if (frame == 51) {
            WindowEvent up = Event(Kind::MouseUp, {30, 10});
            up.button = 3;
            events.push_back(up);
        }
        // The jump as soon as its button shows, and the parachute three seconds later: clicks at their pixels.
        if (jumpedAt < 0) {
            if (std::optional<glm::vec2> jump = Middle(world, "JumpButton")) {
                events.push_back(Event(Kind::MouseDown, *jump));
                events.push_back(Event(Kind::MouseUp, *jump));
                jumpedAt = frame;
            }
        } else if (!chute && frame > jumpedAt + 180) {
            // A jump at frame 600 makes 781 the first try. If the button is not up yet, each later
            // frame tries again.
            if (std::optional<glm::vec2> open = Middle(world, "ParachuteButton")) {
                events.push_back(Event(Kind::MouseDown, *open));
                events.push_back(Event(Kind::MouseUp, *open));
                chute = true;
            }
        }
        if (frame == 1500) {
            events.push_back(Event(Kind::KeyDown, {}, Key::Escape));
            events.push_back(Event(Kind::KeyUp, {}, Key::Escape));
        }
        if (frame == 1560) {
            events.push_back(Event(Kind::KeyDown, {}, Key::Escape));
            events.push_back(Event(Kind::KeyUp, {}, Key::Escape));
        }
        return events;
    };
    std::ostringstream out, err;
    ASSERT_EQ(RunPlay(play, out, err), kExitOk) << err.str();
    EXPECT_GT(jumpedAt, 0) << "the jump button showed";
    EXPECT_TRUE(chute) << "and then the parachute's";

    std::string script = Recorded(play);
    for (const char* step : {"axis Vertical 1", "tap JumpButton", "tap ParachuteButton", "key Escape", "axis LookX 1",
                             "axis LookY 0.25"}) {
        EXPECT_NE(script.find(step), std::string::npos) << step << " in\n" << script;
    }

    ExpectReplaysTheSame(play, dir.Path());
}

WindowEvent Pad(WindowEvent::Kind kind, std::string name, float value = 0.0f)
{
    WindowEvent e = Event(kind);
    e.pad = std::move(name);
    e.value = value;
    return e;
}

// A game played on a controller alone: its sticks, trigger and buttons are the same script steps as the keys and
// buttons they stand for, and the script plays the same game again.
TEST(RecordReplayTest, AGamePlayedOnAGamepadIsPlayedAsTheStepsItStandsFor)
{
    test::TempDir dir;
    PlayOptions play;
    play.width = kWidth;
    play.height = kHeight;
    play.game.seconds = 40.0;
    play.game.trace = dir.Path() / "pad.jsonl";
    play.record = dir.Path() / "pad.txt";
    int frame = 0;
    int jumpedAt = -1;
    bool chute = false;
    using Kind = WindowEvent::Kind;
    play.events = [&](World& world) {
        std::vector<WindowEvent> events;
        ++frame;
        if (frame == 20) {
            // Stick up is negative, yet the step expected is Vertical 1, the same as for the W
            // key.
            events.push_back(Pad(Kind::PadAxis, "LeftY", -1.0f));
        }
        if (frame == 50) {
            events.push_back(Pad(Kind::PadAxis, "LeftY", 0.0f));
            events.push_back(Pad(Kind::PadAxis, "RightX", 0.5f));
        }
        if (frame == 51) {
            // An axis event states a position, so letting go of the stick needs its own event at
            // zero.
            events.push_back(Pad(Kind::PadAxis, "RightX", 0.0f));
        }
        // A pad press has no pixel, so Middle only tells whether the button is up. The same A is
        // expected as a click on JumpButton here and on ParachuteButton later.
        if (jumpedAt < 0 && Middle(world, "JumpButton")) {
            events.push_back(Pad(Kind::PadDown, "A"));
            events.push_back(Pad(Kind::PadUp, "A"));
            jumpedAt = frame;
        } else if (jumpedAt > 0 && !chute && frame > jumpedAt + 180) {
            // Sent once, without looking for the button, so the search for its step below also
            // shows that the parachute could be opened by then.
            events.push_back(Pad(Kind::PadDown, "A"));
            chute = true;
        }
        if (frame == 2100 || frame == 2160) {
            events.push_back(Pad(Kind::PadDown, "Start"));
        }
        return events;
    };
    std::ostringstream out, err;
    ASSERT_EQ(RunPlay(play, out, err), kExitOk) << err.str();
    ASSERT_GT(jumpedAt, 0) << "the jump button showed";

    std::string script = Recorded(play);
    for (const char* step : {"axis Vertical 1", "axis Vertical 0", "axis LookX 0.5", "axis LookX 0", "click JumpButton",
                             "click ParachuteButton", "key Escape"}) {
        EXPECT_NE(script.find(step), std::string::npos) << step << " in\n" << script;
    }

    ExpectReplaysTheSame(play, dir.Path());
}

TEST(RecordReplayTest, AWindowMinimisedAndRestoredSendsTheAppAwayAndBackAndReplaysTheSame)
{
    test::TempDir dir;
    PlayOptions play;
    play.width = kWidth;
    play.height = kHeight;
    play.game.seconds = 20.0;
    play.game.trace = dir.Path() / "window.jsonl";
    play.record = dir.Path() / "recorded.txt";
    int frame = 0;
    using Kind = WindowEvent::Kind;
    // Minimised at 10 s, in the menu with the app-open ad loaded, and restored three seconds later.
    play.events = [&](World&) {
        std::vector<WindowEvent> events;
        ++frame;
        // Frames 600 to 780 are 180 frames, or 3 s, which is the length in the expected
        // "background 3" step.
        if (frame == 600) {
            events.push_back(Event(Kind::FocusLost));
            events.push_back(Event(Kind::Hidden));
        }
        if (frame == 780) {
            events.push_back(Event(Kind::Shown));
            events.push_back(Event(Kind::FocusGained));
        }
        return events;
    };
    std::ostringstream out, err;
    ASSERT_EQ(RunPlay(play, out, err), kExitOk) << err.str();

    std::string script = Recorded(play);
    // The leading newline ties the match to the start of a line, so the step cannot be the first
    // in the script.
    EXPECT_NE(script.find("\nbackground 3"), std::string::npos) << script;

    std::vector<std::string> window = GameLines(*play.game.trace);
    // Both fragments must be on one line, in either order.
    auto has = [&](const char* a, const char* b) {
        return std::any_of(window.begin(), window.end(), [&](const std::string& line) {
            return line.find(a) != std::string::npos && line.find(b) != std::string::npos;
        });
    };
    EXPECT_TRUE(has("\"background\"", "\"app\"")) << "the ad manager hears the app leave";
    EXPECT_TRUE(has("\"foreground\"", "\"app\"")) << "and come back";
    EXPECT_TRUE(has("\"ev\":\"log\"", "\"Here\"")) << "and answers the return with its app-open ad";

    ExpectReplaysTheSame(play, dir.Path());
}

} // namespace
} // namespace dz::app
