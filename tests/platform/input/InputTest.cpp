/*
 * Drives the world's Input from the outside and checks what game code would read back. Keys, axes,
 * cursor flags and hovering each get their own test, which changes a state, steps the world where
 * the change needs a frame to arrive, then compares readings and recorded events. Key presses and
 * control readings wait for the next frame, while a value given to SetAxis can be read at once.
 * The fixture holds one Input belonging to its world, so state set early in a test carries into
 * its later checks.
 */
#include "platform/input/Input.hpp"
#include "platform/input/Joystick.hpp"
#include "platform/input/PointerEvents.hpp"
#include "platform/input/TiltControl.hpp"
#include "platform/input/TouchPad.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "support/WorldFixture.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz {
namespace {

// Notes, in each phase of every frame, whether Escape is down.
class KeyWatcher : public Component {
  public:
    // One entry per phase that saw a key down, in the order the phases ran, as key@phase#frame.
    std::vector<std::string> seen;

  protected:
    void FixedUpdate() override { Note("fixed"); }
    void Update() override
    {
        Note("update");
        // Runs after this phase's Note, so a press that took effect at once would still show in
        // the same frame's LateUpdate. Clearing the flag first limits it to one press.
        if (pressInUpdate) {
            pressInUpdate = false;
            Input::Of(GetWorld()).PressKey(Key::End);
        }
    }
    void LateUpdate() override { Note("late"); }

  public:
    bool pressInUpdate = false;

  private:
    void Note(const char* phase)
    {
        Input& in = Input::Of(GetWorld());
        if (in.GetKeyDown(Key::Escape)) {
            seen.push_back(std::string("Escape@") + phase + "#" + std::to_string(Time().FrameCount()));
        }
        if (in.GetKeyDown(Key::End)) {
            seen.push_back(std::string("End@") + phase + "#" + std::to_string(Time().FrameCount()));
        }
    }
};

class InputTest : public test::WorldFixture {
  protected:
    // The reference is bound to the fixture's world, the same one KeyWatcher reaches through
    // GetWorld().
    InputTest() : input(Input::Of(world))
    {
        frameSeconds = 0.02f; // one fixed step a frame
    }
    Input& input;
};

TEST_F(InputTest, AProgramKeyPressIsDownForExactlyOneFrame)
{
    KeyWatcher& w = world.CreateGameObject("Watcher").AddComponent<KeyWatcher>();
    Step();
    input.PressKey(Key::Escape);
    // One frame has already run, so the press lands in frame 2. Frames 3 and 4 are there to show
    // that the key comes up again without a release call.
    Step(3);
    EXPECT_EQ(w.seen, (std::vector<std::string>{"Escape@fixed#2", "Escape@update#2", "Escape@late#2"}));

    // Pressed during a frame's Update: down through all of the next frame, not in the rest of this one.
    w.seen.clear();
    w.pressInUpdate = true;
    // Runs frames 5 to 7: the watcher presses End in frame 5, and the key is down in frame 6
    // alone.
    Step(3);
    EXPECT_EQ(w.seen, (std::vector<std::string>{"End@fixed#6", "End@update#6", "End@late#6"}));

    EXPECT_EQ(KeyFromName("Escape"), Key::Escape);
    EXPECT_EQ(KeyFromName("escape"), Key::None);
    EXPECT_EQ(KeyFromName("RightArrow"), Key::RightArrow);
    // The letters are the window's movement keys, no key a script presses.
    EXPECT_EQ(KeyName(Key::W), "W");
    EXPECT_EQ(KeyFromName("W"), Key::None);
    auto presses = Events("input");
    // Two presses give two lines: neither the name lookups above nor the keys coming up add one.
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_NE(presses[0].find("\"name\":\"Escape\",\"value\":true"), std::string::npos) << presses[0];
}

TEST_F(InputTest, AxesAddWhatIsSetToWhatActiveControlsFeedAndStayInRange)
{
    GameObject& controls = world.CreateGameObject("Controls");
    Joystick& stick = world.CreateGameObject("Joystick", &controls).AddComponent<Joystick>();
    TiltControl& tilt = world.CreateGameObject("Tilt", &controls).AddComponent<TiltControl>();
    TouchPad& pad = world.CreateGameObject("Touch", &controls).AddComponent<TouchPad>();
    // With the tilt and the pad inactive, the stick is the one source feeding the axes at first.
    tilt.gameObject().SetActive(false);
    pad.gameObject().SetActive(false);
    Step();

    // Each axis is limited separately: 3.0 becomes 1 while 0.5 stays 0.5. Scaling the whole vector
    // to length 1 would shrink the horizontal part to about 0.16.
    stick.Drag({0.5f, 3.0f});
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.0f) << "controls are read when the next frame begins";
    Step();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f) << "the drag is held to the stick's reach";

    // No Step is needed here: 0.75 set plus 0.5 fed makes 1.25, which reads as 1.
    input.SetAxis("Horizontal", 0.75f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.0f) << "set and fed add up, held at 1";

    // Only the active controls feed: switch from the stick to the tilt.
    input.SetAxis("Horizontal", 0.0f);
    stick.gameObject().SetActive(false);
    tilt.gameObject().SetActive(true);
    // The expected readings are twice the acceleration: 0.2 gives 0.4 and -0.1 gives -0.2.
    tilt.SetAcceleration({0.2f, -0.1f, -0.97f});
    Step();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.4f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), -0.2f);
    tilt.SetAcceleration({0.01f, 0.0f, -1.0f}); // inside the dead zone
    Step();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);

    tilt.gameObject().SetActive(false);
    pad.gameObject().SetActive(true);
    pad.BeginTouch({300.0f, 200.0f});
    // The pad measures from where the touch began, with 100 units as full deflection: -50 across
    // gives -0.5, and 150 along the other axis would give 1.5 but is held at 1.
    pad.MoveTouch({250.0f, 200.0f + 150.0f});
    Step();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), -0.5f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
    pad.EndTouch();
    Step();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.0f);

    // A destroyed control feeds nothing from the frame after.
    pad.BeginTouch({0.0f, 0.0f});
    pad.MoveTouch({100.0f, 0.0f});
    Step();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
    // The touch is still held when the pad is destroyed, so the zero comes from the pad's removal
    // and not from EndTouch.
    world.Destroy(pad.gameObject());
    Step();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputTest, AxisChangesAreRecordedAndBadInputIsRefused)
{
    input.SetAxis("Vertical", 0.25f);
    input.SetAxis("Vertical", 0.25f);
    // NaN leaves the 0.25 in place and adds no line, and neither does the repeated value, so three
    // calls leave one event.
    input.SetAxis("Vertical", std::nanf(""));
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.25f);
    auto lines = Events("input");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"name\":\"Vertical\",\"value\":0.25"), std::string::npos) << lines[0];

    EXPECT_FLOAT_EQ(input.GetAxisRaw("Mouse X"), 0.0f);
    // Asked a second time so that the count below proves the warning is logged once per name and
    // not once per read.
    input.GetAxisRaw("Mouse X");
    EXPECT_EQ(GetLog().Count("Input: no axis \"Mouse X\"; reads 0"), 1u);
}

TEST_F(InputTest, CursorFlagsAreRecordedWhenTheyChange)
{
    EXPECT_TRUE(input.CursorVisible());
    EXPECT_FALSE(input.CursorLocked());
    input.SetCursorLocked(true);
    input.SetCursorVisible(false);
    input.SetCursorVisible(false);
    auto lines = Events("cursor");
    // Three calls but two changes. Each line carries both flags, so the second shows the lock set
    // earlier together with the new visibility.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("\"visible\":false,\"locked\":true"), std::string::npos) << lines[1];
}

TEST_F(InputTest, HoverRunsEnterListenersOncePerEntryWhereThePointerIsCaught)
{
    GameObject& menu = world.CreateGameObject("PauseMenu");
    CanvasGroup& group = menu.AddComponent<CanvasGroup>();
    GameObject& resume = world.CreateGameObject("Resume", &menu);
    GameObject& options = world.CreateGameObject("Options", &menu);
    std::vector<std::string> entered;
    resume.AddComponent<PointerEvents>().onPointerEnter.AddListener([&] { entered.push_back("Resume"); });
    options.AddComponent<PointerEvents>().onPointerEnter.AddListener([&] { entered.push_back("Options"); });

    input.Hover(resume);
    input.Hover(resume); // still over it
    input.Hover(options);
    // Counts as a new entry because the pointer was over Options in between: four calls give three
    // entries.
    input.Hover(resume);
    EXPECT_EQ(entered, (std::vector<std::string>{"Resume", "Options", "Resume"}));

    // The group sits on the parent, so it governs Options beneath it. The refused hover also
    // clears the hovered object, which was Resume, and records no event.
    group.blocksRaycasts = false;
    input.Hover(options);
    EXPECT_EQ(entered.size(), 3u) << "the pointer passes through a group that does not catch it";
    EXPECT_EQ(input.HoveredObject(), nullptr);
    EXPECT_EQ(Events("hover").size(), 3u);
}

} // namespace
} // namespace dz
