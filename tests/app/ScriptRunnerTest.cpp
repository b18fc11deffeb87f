/*
 * Plays short scripts against a bare World and checks the state they end in, the error text and
 * what happened to the objects. Play parses the source, then alternates the runner with fixed
 * frames until the runner leaves Running or the frame limit is reached. The pointer tests build
 * their objects and tick the World by hand before the script starts, so it meets objects that have
 * already lived through a frame. Listener counters show whether a press really arrived,
 * independently of the state the runner reports.
 */
#include "app/ScriptRunner.hpp"

#include "app/Script.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/PointerEvents.hpp"
#include "platform/time/GameClock.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"

#include <gtest/gtest.h>
#include <string>

namespace dz::app {
namespace {

// Logs "early" in the first frame and "late" in the first frame at which a tenth of a second has passed.
class Speaker : public Component {
  public:
    void Update() override
    {
        if (Time().FrameCount() == 1) {
            GetLog().Info("early");
        }
        // The flag keeps "late" to a single line. Without it each later frame would log the text
        // again, and the wait-until would succeed even if it missed the frame it starts after.
        if (!saidLate_ && GameClock::HasPassed(Time().UnscaledTime(), 0.1)) {
            saidLate_ = true;
            GetLog().Info("late");
        }
    }

  private:
    bool saidLate_ = false;
};

// Plays a script on a bare World the way the simulation does: the script before each frame.
ScriptRunner::State Play(World& world, const std::string& source, std::string& error, int maxFrames = 120)
{
    ScriptParseError parseError;
    auto script = Script::Parse(source, parseError);
    // ASSERT cannot be used in a function that returns a value, so this only records the failure.
    // Callers must pass a source that parses, because the result is dereferenced below either way.
    EXPECT_TRUE(script) << parseError.message;
    ScriptRunner runner(std::move(*script));
    ScriptRunner::State state = ScriptRunner::State::Running;
    // The default limit of 120 frames at 1/60 s is two seconds of World time. A script still going
    // by then returns Running, which matches none of the expected states.
    for (int i = 0; i < maxFrames && state == ScriptRunner::State::Running; ++i) {
        state = runner.BeforeFrame(world);
        // No frame follows the step that ends the script, so the World is left as that step found
        // or made it.
        if (state == ScriptRunner::State::Running) {
            world.Tick(1.0f / 60.0f);
        }
    }
    error = runner.Error();
    return state;
}

TEST(ScriptRunner, AWaitForALogLineSeesTheFrameItStartsAfterButNothingBefore)
{
    struct Case {
        const char* text;
        ScriptRunner::State expected;
    };
    // The wait-until starts right after the frame in which 0.1 s has passed.
    const Case cases[] = {{"late", ScriptRunner::State::Quit}, {"early", ScriptRunner::State::Failed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        World world(WorldOptions::Quiet());
        world.CreateGameObject("Speaker").AddComponent<Speaker>();
        std::string error;
        // The first wait ends after about six frames of 1/60 s, the last of which logs "late";
        // "early" was logged in frame 1. The 0.5 s give-up time is about 30 more frames, well
        // inside the frame limit of Play.
        auto state = Play(world, std::string("wait 0.1\nwait-until log ") + c.text + " 0.5\nquit\n", error);
        EXPECT_EQ(state, c.expected) << error;
        if (c.expected == ScriptRunner::State::Failed) {
            EXPECT_NE(error.find("script line 2"), std::string::npos) << error;
        }
    }
}

TEST(ScriptRunner, ClickingAButtonThatCannotBePressedIsAScriptError)
{
    struct Case {
        const char* name;
        void (*setUp)(GameObject& object, Button& button);
    };
    const Case cases[] = {
        {"not interactable", [](GameObject&, Button& b) { b.interactable = false; }},
        {"disabled", [](GameObject&, Button& b) { b.SetEnabled(false); }},
        {"inactive", [](GameObject& o, Button&) { o.SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world(WorldOptions::Quiet());
        world.GetTimeline().ToMemory();
        GameObject& object = world.CreateGameObject("Locked");
        Button& button = object.AddComponent<Button>();
        int clicks = 0;
        button.onClick.AddListener([&] { ++clicks; });
        // The button gets one frame while it can still be pressed, so each case changes a live
        // object and not one that was blocked from creation.
        world.Tick(1.0f / 60.0f);
        c.setUp(object, button);
        std::string error;
        EXPECT_EQ(Play(world, "click Locked\nquit\n", error), ScriptRunner::State::Failed);
        EXPECT_NE(error.find("script line 1"), std::string::npos) << error;
        EXPECT_EQ(clicks, 0);
    }
    // The counterpart with nothing blocked: it shows that the failures above come from the changed
    // state and not from clicks that never work. No canvas is needed here, whereas a tap refuses a
    // target without one.
    World world(WorldOptions::Quiet());
    Button& button = world.CreateGameObject("Open").AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    world.Tick(1.0f / 60.0f);
    std::string error;
    EXPECT_EQ(Play(world, "click Open\nquit\n", error), ScriptRunner::State::Quit) << error;
    EXPECT_EQ(clicks, 1);
}

// A rect in canvas units from the lower-left corner of the 1280 x 720 reference screen (640 x 360 pixels).
RectTransform& Place(GameObject& o, glm::vec2 at, glm::vec2 size)
{
    auto& rect = o.AddComponent<RectTransform>();
    // With both anchors on one point, sizeDelta is the whole size and not an addition to the
    // parent's. With the pivot in the same corner, anchoredPosition is the rect's own lower-left
    // corner.
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f);
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return rect;
}

TEST(ScriptRunner, ATapPressesOnlyWhatAFingerReachesWhereItIsDrawn)
{
    // Borrowed pointers into the World of the current case. They are filled anew for each case and
    // mean nothing once that World is gone.
    struct Scene {
        GameObject* canvas;
        GameObject* panel;
        GameObject* target;
        Button* button;
    };
    struct Case {
        const char* name;
        void (*setUp)(World& world, Scene& scene);
        // Empty: the tap presses the button.
        const char* error;
    };
    const Case cases[] = {
        {"drawn and on top", [](World&, Scene&) {}, ""},
        {"inactive", [](World&, Scene& s) { s.target->SetActive(false); }, "no active object named 'Target'"},
        {"hidden canvas", [](World&, Scene& s) { s.canvas->GetComponent<Canvas>()->SetEnabled(false); },
         "its canvas 'Screen' is hidden"},
        {"group at zero opacity", [](World&, Scene& s) { s.panel->AddComponent<CanvasGroup>().SetAlpha(0.0f); },
         "the group 'Panel' above it is at zero opacity"},
        {"zero size",
         [](World&, Scene& s) {
             s.target->GetComponent<RectTransform>()->sizeDelta = {0.0f, 0.0f};
         },
         "it has zero size"},
        {"off screen",
         [](World&, Scene& s) {
             // 1400 lies beyond the reference width of 1280, so the whole rect is past the right
             // edge.
             s.target->GetComponent<RectTransform>()->anchoredPosition = {1400, 100};
         },
         "it is off screen"},
        {"covered by another target",
         [](World& world, Scene& s) {
             GameObject& cover = world.CreateGameObject("Cover", s.panel);
             // The cover spans 250..350 by 120..180, only part of the target but including its
             // centre at (300, 150). At half scale and counted from the top, that centre is pixel
             // (150, 360 - 75) = (150, 285), the point named in the expected error. It is created
             // after the target under the same parent and so lies on top.
             Place(cover, {250, 120}, {100, 60});
             cover.AddComponent<Button>();
         },
         "'Target' is covered at (150, 285) by 'Cover'"},
        {"not interactable", [](World&, Scene& s) { s.button->interactable = false; }, "is not interactable"},
        {"on no canvas", [](World&, Scene& s) { s.target->SetParent(nullptr); }, "it is on no canvas"},
        {"pointer let through", [](World&, Scene& s) { s.panel->AddComponent<CanvasGroup>().blocksRaycasts = false; },
         "a canvas group above lets it through"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world(WorldOptions::Quiet());
        world.GetTimeline().ToMemory();
        Scene scene{};
        scene.canvas = &world.CreateGameObject("Screen");
        scene.canvas->AddComponent<Canvas>();
        scene.panel = &world.CreateGameObject("Panel", scene.canvas);
        scene.target = &world.CreateGameObject("Target", scene.panel);
        // Canvas units 200..400 by 100..200: pixels 100..200 by 260..310.
        Place(*scene.target, {200, 100}, {200, 100});
        scene.button = &scene.target->AddComponent<Button>();
        int clicks = 0;
        scene.button->onClick.AddListener([&] { ++clicks; });
        // One frame runs with the scene unchanged and another after the change, so the tap is
        // judged on a scene that has had a frame in its altered state.
        world.Tick(1.0f / 60.0f);
        c.setUp(world, scene);
        world.Tick(1.0f / 60.0f);
        std::string error;
        ScriptRunner::State state = Play(world, "tap Target\nquit\n", error);
        // The case with an empty error is the control: the tap must go through and press once. The
        // continue skips the failure checks, which could not hold for it.
        if (std::string(c.error).empty()) {
            EXPECT_EQ(state, ScriptRunner::State::Quit) << error;
            EXPECT_EQ(clicks, 1);
            continue;
        }
        EXPECT_EQ(state, ScriptRunner::State::Failed);
        EXPECT_NE(error.find("script line 1 (tap Target)"), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(clicks, 0);
    }
}

TEST(ScriptRunner, ATapMovesASliderToItsMiddleAndEntersAPointerListener)
{
    World world(WorldOptions::Quiet());
    world.GetTimeline().ToMemory();
    GameObject& canvas = world.CreateGameObject("Screen");
    canvas.AddComponent<Canvas>();
    GameObject& volume = world.CreateGameObject("Volume", &canvas);
    Place(volume, {100, 400}, {600, 40});
    Slider& slider = volume.AddComponent<Slider>();
    slider.SetMaxValue(10.0f);
    GameObject& item = world.CreateGameObject("Options", &canvas);
    // This rect covers heights 100..180 and the slider 400..440, so neither can cover the other
    // when tapped.
    Place(item, {100, 100}, {300, 80});
    int entered = 0;
    item.AddComponent<PointerEvents>().onPointerEnter.AddListener([&] { ++entered; });
    world.Tick(1.0f / 60.0f);
    std::string error;
    EXPECT_EQ(Play(world, "tap Volume\ntap Options\nquit\n", error), ScriptRunner::State::Quit) << error;
    // The slider spans 100..700, so a tap at its middle lands at 400, half of the way along. With
    // a maximum of 10 that gives 5.
    EXPECT_FLOAT_EQ(slider.Value(), 5.0f);
    // The item has no Button, so being entered is the only effect to observe. A count of exactly 1
    // also shows that tapping the slider did not enter it.
    EXPECT_EQ(entered, 1);
}

} // namespace
} // namespace dz::app
