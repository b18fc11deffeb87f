/*
 * Plays window events into a small world and checks both what they do there and what is written
 * down for a replay. Frame hands a batch of events to WindowSession::BeforeFrame and then steps
 * the world, so events act on the step that follows them. The session's Recorded text is parsed
 * back with Script::Parse, which ties what is written to what a replay can read. The later tests
 * count frames, 60 to a second, to check the length of the time spent in the background.
 */
#include "app/WindowSession.hpp"
#include "app/Script.hpp"
#include "platform/ads/AdRuntime.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Joystick.hpp"
#include "platform/input/PointerEvents.hpp"
#include "platform/log/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "support/WorldFixture.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace dz::app {
namespace {

// 1280 x 720 pixels: one pixel a canvas unit.
constexpr int kWidth = 1280;
// With the width this makes a landscape window, which decides how a loss of focus is treated.
constexpr int kHeight = 720;

WindowEvent Of(WindowEvent::Kind kind)
{
    WindowEvent e;
    e.kind = kind;
    return e;
}

// Pointer events carry a position in picture pixels, counted from the top left.
WindowEvent At(WindowEvent::Kind kind, glm::vec2 at)
{
    WindowEvent e;
    e.kind = kind;
    e.at = at;
    return e;
}

class WindowSessionTest : public test::WorldFixture {
  protected:
    void SetUp() override
    {
        // Parent of all the elements, since a RectTransform is laid out within its canvas.
        canvas = &world.CreateGameObject("Screen");
        canvas->AddComponent<Canvas>();
        Step();
    }

    // An element whose rect runs from (x, y) to (x + w, y + h) in picture pixels.
    GameObject& Element(const char* name, float x, float y, float w, float h)
    {
        GameObject& o = world.CreateGameObject(name, canvas);
        auto& rect = o.AddComponent<RectTransform>();
        // Anchors and pivot sit at the parent's top left corner. Canvas y runs upwards and picture
        // y downwards, hence the minus below: an element at (100, 100) sized 200 by 80 covers x
        // 100 to 300 and y 100 to 180.
        rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f, 1.0f);
        rect.anchoredPosition = {x, -y};
        rect.sizeDelta = {w, h};
        return o;
    }

    void Frame(std::vector<WindowEvent> events)
    {
        // BeforeFrame returns false once the window is closed, so tests that send Close call it
        // directly. The assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(session.BeforeFrame(world, events));
        Step();
    }

    // The raw axis is unsmoothed, so a key or a stick shows in full after a single frame.
    float Axis(const char* name) { return Input::Of(world).GetAxisRaw(name); }

    GameObject* canvas = nullptr;
    // One session lasts for the whole test, so Recorded holds the steps of all its frames.
    WindowSession session{kWidth, kHeight};
};

TEST_F(WindowSessionTest, AClickAtAButtonsPixelReachesItsListenerAndIsWrittenDown)
{
    GameObject& play = Element("Play Now", 100, 100, 200, 80);
    int clicks = 0;
    play.AddComponent<Button>().onClick.AddListener([&clicks] { ++clicks; });
    Step();
    // The button covers x 100 to 300 and y 100 to 180, so (50, 50) misses it and (150, 120) hits.
    Frame({At(WindowEvent::Kind::MouseDown, {50, 50}), At(WindowEvent::Kind::MouseUp, {50, 50})});
    EXPECT_EQ(clicks, 0) << "beside it";
    Frame({At(WindowEvent::Kind::MouseDown, {150, 120}), At(WindowEvent::Kind::MouseUp, {150, 120})});
    EXPECT_EQ(clicks, 1);
    // A finger on it presses it too.
    Frame({At(WindowEvent::Kind::FingerDown, {290, 170}), At(WindowEvent::Kind::FingerUp, {290, 170})});
    EXPECT_EQ(clicks, 2);

    ScriptParseError error;
    std::optional<Script> script = Script::Parse(session.Recorded(), error);
    ASSERT_TRUE(script) << error.message;
    std::vector<std::string> steps;
    for (const ScriptStep& s : script->Steps()) {
        steps.push_back(Script::Describe(s));
    }
    // The size is asserted first because the lines below index into the list. The taps are the
    // second and fourth steps, and both name the button, not the pixel; the mouse and the finger
    // are written alike.
    ASSERT_EQ(steps.size(), 4u) << session.Recorded();
    EXPECT_EQ(steps[1], R"(tap "Play Now")");
    EXPECT_EQ(steps[3], R"(tap "Play Now")");
}

TEST_F(WindowSessionTest, SlidersFollowTheDragHoverReachesPointerListenersAndTheStickMoves)
{
    GameObject& volume = Element("Volume", 100, 300, 400, 40);
    Slider& slider = volume.AddComponent<Slider>();
    GameObject& item = Element("Options", 600, 300, 200, 60);
    item.AddComponent<Button>();
    int hovers = 0;
    item.AddComponent<PointerEvents>().onPointerEnter.AddListener([&hovers] { ++hovers; });
    GameObject& stick = Element("Joystick", 100, 500, 200, 200);
    stick.AddComponent<Joystick>();
    Step();

    // The slider runs from x 100 to 500, so 200 gives (200 - 100) / 400 = 0.25 and 400 gives 0.75.
    // The press alone already moves it.
    Frame({At(WindowEvent::Kind::MouseDown, {200, 320})});
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    Frame({At(WindowEvent::Kind::MouseMove, {400, 320})});
    EXPECT_FLOAT_EQ(slider.Value(), 0.75f);
    // The release and the move come in one frame, so their order has to be kept: a slider still
    // held would go back to 0.25.
    Frame({At(WindowEvent::Kind::MouseUp, {400, 320}), At(WindowEvent::Kind::MouseMove, {200, 320})});
    EXPECT_FLOAT_EQ(slider.Value(), 0.75f) << "released, it stays";

    Frame({At(WindowEvent::Kind::MouseMove, {650, 320})});
    // Both points lie on the item, which covers x 600 to 800, so the second move enters nothing
    // new.
    Frame({At(WindowEvent::Kind::MouseMove, {660, 325})});
    EXPECT_EQ(hovers, 1) << "once on entering";

    // The stick's middle is (200, 600) and it reaches 100 each way; right and up is forward-right.
    Frame({At(WindowEvent::Kind::FingerDown, {250, 550})});
    EXPECT_FLOAT_EQ(Axis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(Axis("Vertical"), 0.5f);
    // 50 to the left of the middle and 100 below it, which gives -0.5 and the full -1.
    WindowEvent drag = At(WindowEvent::Kind::FingerMove, {150, 700});
    Frame({drag});
    EXPECT_FLOAT_EQ(Axis("Horizontal"), -0.5f);
    EXPECT_FLOAT_EQ(Axis("Vertical"), -1.0f);
    Frame({At(WindowEvent::Kind::FingerUp, {150, 700})});
    // Letting go must bring the axes back to zero, or the player would keep walking.
    EXPECT_FLOAT_EQ(Axis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Axis("Vertical"), 0.0f);
}

TEST_F(WindowSessionTest, KeysMoveAndNameTheKeysAndAClickOnNothingFires)
{
    int shots = 0;
    // The listener is on a button far from the click below: a press that hits no element is passed
    // on to the object named FireButton.
    Element("FireButton", 1000, 500, 100, 100).AddComponent<Button>().onClick.AddListener([&shots] { ++shots; });
    Step();
    WindowEvent w;
    w.kind = WindowEvent::Kind::KeyDown;
    w.key = Key::W;
    // A copy of w, so it is a KeyDown as well.
    WindowEvent d = w;
    d.key = Key::D;
    Frame({w, d});
    EXPECT_FLOAT_EQ(Axis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(Axis("Horizontal"), 1.0f);
    w.kind = WindowEvent::Kind::KeyUp;
    Frame({w});
    // Only W is released; D is still held down.
    EXPECT_FLOAT_EQ(Axis("Vertical"), 0.0f);
    WindowEvent escape;
    escape.kind = WindowEvent::Kind::KeyDown;
    escape.key = Key::Escape;
    WindowEvent up = escape;
    up.key = Key::UpArrow;
    Frame({escape, up});
    // The arrows are keys a script presses as well as moves; the letters only move.
    EXPECT_NE(session.Recorded().find("key Escape\nkey UpArrow\n"), std::string::npos) << session.Recorded();
    // Letters reach the script as axis steps, so a key step for W would play the movement twice.
    EXPECT_EQ(session.Recorded().find("key W"), std::string::npos) << session.Recorded();
    for (const LogLine& line : GetLog().Lines()) {
        // The log is searched for the notice that an event was not played, which none of these
        // keys should cause.
        EXPECT_EQ(line.text.find("not played"), std::string::npos) << line.text;
    }
    // The up arrow is still held from the frame with Escape, so it moves the player besides being
    // written as a key.
    EXPECT_FLOAT_EQ(Axis("Vertical"), 1.0f);
    Frame({At(WindowEvent::Kind::MouseDown, {300, 300})});
    EXPECT_EQ(shots, 1);

    WindowEvent close;
    close.kind = WindowEvent::Kind::Close;
    // False tells the caller to stop, which is why this does not go through Frame.
    EXPECT_FALSE(session.BeforeFrame(world, {close}));
}

TEST_F(WindowSessionTest, AButtonSharingItsNameIsNotPressedSoThatTheScriptCannotPressAnother)
{
    int first = 0;
    int second = 0;
    Element("Twin", 0, 0, 100, 100).AddComponent<Button>().onClick.AddListener([&first] { ++first; });
    Element("Twin", 200, 0, 100, 100).AddComponent<Button>().onClick.AddListener([&second] { ++second; });
    Step();
    // The point lies on the second twin, which covers x 200 to 300. A tap step carries just the
    // button's name, so it could not tell a replay which of the two was meant.
    Frame({At(WindowEvent::Kind::MouseDown, {250, 50})});
    EXPECT_EQ(second, 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(session.Recorded().find("click"), std::string::npos);
    bool warned = false;
    for (const LogLine& line : GetLog().Lines()) {
        // The press is dropped with a warning, so that whoever plays can learn why the button did
        // nothing.
        warned = warned || line.text.find("another object is also named Twin") != std::string::npos;
    }
    EXPECT_TRUE(warned);
}

// The steps written so far, as a replay reads them.
std::vector<std::string> StepsOf(const WindowSession& session)
{
    ScriptParseError error;
    std::optional<Script> script = Script::Parse(session.Recorded(), error);
    // EXPECT, because the function returns a value. The test goes on after a failed parse, so the
    // loop falls back to an empty list.
    EXPECT_TRUE(script) << error.message;
    std::vector<std::string> steps;
    // Taken by value, because the step's time is rounded before it is described.
    for (ScriptStep s : script ? script->Steps() : std::vector<ScriptStep>{}) {
        // Times are sums of float frames, written to read back exactly; to the millisecond is what matters here.
        s.value = std::round(s.value * 1000.0) / 1000.0;
        steps.push_back(Script::Describe(s));
    }
    return steps;
}

TEST_F(WindowSessionTest, AMinimisedWindowIsTheAppInTheBackgroundWrittenAsTheTimeAway)
{
    AdRuntime& ads = AdRuntime::Of(world);
    WindowEvent w;
    w.kind = WindowEvent::Kind::KeyDown;
    w.key = Key::W;
    Frame({w});
    ASSERT_FLOAT_EQ(Axis("Vertical"), 1.0f);
    // With the frame that pressed W these make 30 frames, the half second written as wait 0.5.
    for (int i = 0; i < 29; ++i) {
        Frame({});
    }
    // In a landscape window the lost focus alone would not do it; Hidden is what sends the app to
    // the background.
    Frame({Of(WindowEvent::Kind::FocusLost), Of(WindowEvent::Kind::Hidden)});
    EXPECT_TRUE(ads.InBackground());
    EXPECT_FLOAT_EQ(Axis("Vertical"), 0.0f) << "the held key is let go";
    // Away, the window's input reaches nothing: the key's release and a click are not played.
    w.kind = WindowEvent::Kind::KeyUp;
    Frame({w, At(WindowEvent::Kind::MouseDown, {50, 50})});
    // The frame that hid the window, the one with the ignored input and these 118 make 120 frames,
    // or two seconds away.
    for (int i = 0; i < 118; ++i) {
        Frame({});
        ASSERT_TRUE(ads.InBackground());
    }
    Frame({Of(WindowEvent::Kind::Shown), Of(WindowEvent::Kind::FocusGained)});
    EXPECT_FALSE(ads.InBackground());
    // A restored window that was not minimised (un-maximised) leaves nothing behind.
    Frame({Of(WindowEvent::Kind::Shown)});
    EXPECT_FALSE(ads.InBackground());

    std::vector<std::string> steps = StepsOf(session);
    ASSERT_EQ(steps.size(), 4u) << session.Recorded();
    EXPECT_EQ(steps[0], "axis Vertical 1");
    EXPECT_EQ(steps[1], "wait 0.5");
    // The held key is released in the script before the time away, so a replay does not walk on
    // through it. The real release of W came while away and adds no step.
    EXPECT_EQ(steps[2], "axis Vertical 0");
    EXPECT_EQ(steps[3], "background 2");
}

// A portrait window goes to the background on losing focus, a landscape one only on being hidden.
// What counts is the state after all of a frame's events, so hiding and showing within one frame
// cancel out.
TEST_F(WindowSessionTest, FocusLeavesOnlyAPortraitWindowAndABlinkWithinOneFrameIsNoTripAway)
{
    using Kind = WindowEvent::Kind;
    struct Case {
        const char* what;
        int width;
        int height;
        std::vector<WindowEvent> leave;
        bool away;
    };
    const std::vector<Case> cases = {
        {"hidden", kWidth, kHeight, {Of(Kind::Hidden)}, true},
        {"focus lost, landscape", kWidth, kHeight, {Of(Kind::FocusLost)}, false},
        {"focus lost, portrait", 720, 1280, {Of(Kind::FocusLost)}, true},
        {"hidden and shown in one frame", kWidth, kHeight, {Of(Kind::Hidden), Of(Kind::Shown)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new session for each case, so that a step written for one cannot be found in the next.
        // The world is shared, which is why each case has to end in the foreground.
        WindowSession fresh(c.width, c.height);
        AdRuntime& ads = AdRuntime::Of(world);
        ASSERT_TRUE(fresh.BeforeFrame(world, c.leave));
        Step();
        EXPECT_EQ(ads.InBackground(), c.away);
        ASSERT_TRUE(fresh.BeforeFrame(world, {Of(Kind::Shown), Of(Kind::FocusGained)}));
        Step();
        EXPECT_FALSE(ads.InBackground());
        // The script must tell the same story as the world: a background step if the app was away,
        // and none if it was not.
        EXPECT_EQ(fresh.Recorded().find("background") != std::string::npos, c.away) << fresh.Recorded();
    }
    // A portrait window that lost focus and is then widened to landscape is back.
    WindowSession turned(720, 1280);
    ASSERT_TRUE(turned.BeforeFrame(world, {Of(Kind::FocusLost)}));
    Step();
    ASSERT_TRUE(AdRuntime::Of(world).InBackground());
    WindowEvent wide = Of(Kind::Resized);
    // The event carries the new size, from which the session sees that the window is no longer
    // portrait.
    wide.width = 1280;
    wide.height = 720;
    // No FocusGained is sent: the change of shape alone has to end the time away.
    ASSERT_TRUE(turned.BeforeFrame(world, {wide}));
    Step();
    EXPECT_FALSE(AdRuntime::Of(world).InBackground());
}

TEST_F(WindowSessionTest, AWindowClosedWhileAwayWritesTheTimeAwaySoFar)
{
    Frame({Of(WindowEvent::Kind::Hidden)});
    // 60 frames with the one that hid the window, which is one second.
    for (int i = 0; i < 59; ++i) {
        Frame({});
    }
    // The time away is normally written on coming back, and Close has to write it instead or it
    // would be lost from the script.
    EXPECT_FALSE(session.BeforeFrame(world, {Of(WindowEvent::Kind::Close)}));
    std::vector<std::string> steps = StepsOf(session);
    ASSERT_EQ(steps.size(), 1u) << session.Recorded();
    EXPECT_EQ(steps[0], "background 1");
}

} // namespace
} // namespace dz::app
