/*
 * Plays named states on animators built in the tests and checks when their effects and events run
 * and what is written to the timeline. A state holds effects and events, each either immediate or
 * set to a time on the state's own clock, which Step and Advance move on. Most tests share the
 * fixture's menu, whose two states undo each other; the test about update order builds its own
 * animators. The fixture clears the timeline after its setup, so event counts in a test start from
 * zero.
 */
#include "platform/anim/Animator.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz {
namespace {

// Plays a state on another object's animator from its Update, in one given frame.
class PlayInUpdate : public Component {
  public:
    // While this is null Update does nothing, so the component can be made first, at the right
    // place in the update order, and given its target later.
    Animator* target = nullptr;
    std::int64_t atFrame = -1;
    void Update() override
    {
        // Compares for equality, so the state is played once, in that frame, and not again in the
        // frames after it.
        if (target != nullptr && Time().FrameCount() == atFrame) {
            target->Play("Popup");
        }
    }
};

// A menu with two screens switched by one animator: the way scenes change screens.
class AnimatorTest : public test::WorldFixture {
  protected:
    // The members are initialised in the order they are declared, not the order written here. The
    // menu has to come first because the other objects are created under it.
    AnimatorTest()
        : menu(world.CreateGameObject("Menu")), mainScreen(world.CreateGameObject("MainScreen", &menu)),
          optionsScreen(world.CreateGameObject("OptionsScreen", &menu)),
          fade(world.CreateGameObject("Fade", &menu).AddComponent<CanvasGroup>()), anim(menu.AddComponent<Animator>())
    {
        optionsScreen.SetActive(false);
        // No times are given, so all three effects run as soon as the state is played.
        anim.AddState("MainMenuToOptionsMenu").Hide(mainScreen).Show(optionsScreen).SetAlpha(fade, 0.25f);
        anim.AddState("OptionsMenuToMainMenu").Show(mainScreen).Hide(optionsScreen).SetAlpha(fade, 1.0f);
        Step(); // wake
        // Drops the lines written during setup, such as the one for switching the options screen
        // off.
        world.GetTimeline().ClearLines();
    }

    GameObject& menu;
    GameObject& mainScreen;
    GameObject& optionsScreen;
    CanvasGroup& fade;
    Animator& anim;
};

// No frame passes between Play and the checks, so the effects have to run inside the call itself.
TEST_F(AnimatorTest, PlayingAStateRunsItsEffectsAtOnceAndIsRecorded)
{
    anim.Play("MainMenuToOptionsMenu");
    EXPECT_FALSE(mainScreen.ActiveSelf());
    EXPECT_TRUE(optionsScreen.ActiveSelf());
    EXPECT_FLOAT_EQ(fade.Alpha(), 0.25f);
    EXPECT_EQ(anim.CurrentState(), "MainMenuToOptionsMenu");

    anim.Play("OptionsMenuToMainMenu");
    EXPECT_TRUE(mainScreen.ActiveSelf());
    EXPECT_FALSE(optionsScreen.ActiveSelf());
    EXPECT_FLOAT_EQ(fade.Alpha(), 1.0f);

    auto plays = Events("anim");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_NE(plays[0].find("\"obj\":\"Menu\",\"state\":\"MainMenuToOptionsMenu\""), std::string::npos) << plays[0];
    EXPECT_NE(plays[1].find("\"state\":\"OptionsMenuToMainMenu\""), std::string::npos);
}

// A valid state is played first, so the test can see that the failed Play neither replaces the
// current state nor adds a line.
TEST_F(AnimatorTest, AnUnknownStateWarnsAndChangesNothing)
{
    anim.Play("MainMenuToOptionsMenu");
    anim.Play("NoSuchScreen");
    EXPECT_EQ(anim.CurrentState(), "MainMenuToOptionsMenu");
    EXPECT_EQ(Events("anim").size(), 1u);
    EXPECT_TRUE(GetLog().Contains("Animator on Menu: no state \"NoSuchScreen\""));
}

// Seven sets give four lines: Jump true, Jump false, X and Stage. The two repeats change nothing,
// and the float for Jump is refused because Jump is already a bool. Reading a parameter that is
// missing or of another type gives the default.
TEST_F(AnimatorTest, ParametersAreRecordedOnlyWhenTheyChange)
{
    anim.SetBool("Jump", true);
    anim.SetBool("Jump", true);
    anim.SetBool("Jump", false);
    anim.SetFloat("X", 0.5f);
    anim.SetFloat("X", 0.5f);
    anim.SetInteger("Stage", 3);
    anim.SetFloat("Jump", 1.0f); // wrong type: refused

    EXPECT_FALSE(anim.GetBool("Jump"));
    EXPECT_FLOAT_EQ(anim.GetFloat("X"), 0.5f);
    EXPECT_EQ(anim.GetInteger("Stage"), 3);
    EXPECT_FALSE(anim.GetBool("Missing"));
    EXPECT_FLOAT_EQ(anim.GetFloat("Jump"), 0.0f) << "read as its own type only";

    auto params = Events("param");
    ASSERT_EQ(params.size(), 4u);
    EXPECT_NE(params[0].find("\"obj\":\"Menu\",\"name\":\"Jump\",\"value\":true"), std::string::npos) << params[0];
    EXPECT_NE(params[1].find("\"name\":\"Jump\",\"value\":false"), std::string::npos);
    EXPECT_NE(params[2].find("\"name\":\"X\",\"value\":0.5"), std::string::npos);
    EXPECT_NE(params[3].find("\"name\":\"Stage\",\"value\":3"), std::string::npos);
    EXPECT_TRUE(GetLog().Contains("Animator on Menu: parameter \"Jump\" has another type; not set"));
}

// The first set creates the parameter, and that is recorded even though false and 0 are also what
// a missing parameter reads as.
TEST_F(AnimatorTest, TheFirstSetOfAParameterIsRecordedEvenAtItsDefault)
{
    anim.SetBool("IsOpen", false);
    anim.SetFloat("Speed", 0.0f);
    anim.SetInteger("Stage", 0);
    auto params = Events("param");
    ASSERT_EQ(params.size(), 3u);
    EXPECT_NE(params[0].find(R"("name":"IsOpen","value":false)"), std::string::npos) << params[0];
    EXPECT_NE(params[1].find(R"("name":"Speed","value":0)"), std::string::npos) << params[1];
    EXPECT_NE(params[2].find(R"("name":"Stage","value":0)"), std::string::npos) << params[2];
    anim.SetBool("IsOpen", false);
    EXPECT_EQ(Events("param").size(), 3u) << "from then on only changes";
}

// While the animator is off, Play writes its line and changes the current state at once, but the
// effects are kept until it is enabled again.
TEST_F(AnimatorTest, ADisabledAnimatorKeepsParametersAndEntersAPlayedStateWhenEnabled)
{
    anim.SetEnabled(false);
    anim.SetBool("IsOpen", true);
    EXPECT_TRUE(anim.GetBool("IsOpen"));
    EXPECT_EQ(Events("param").size(), 1u);

    anim.Play("MainMenuToOptionsMenu");
    EXPECT_EQ(Events("anim").size(), 1u) << "the Play itself is recorded";
    EXPECT_TRUE(mainScreen.ActiveSelf()) << "but its effects wait";
    EXPECT_EQ(anim.CurrentState(), "MainMenuToOptionsMenu");

    anim.SetEnabled(true);
    EXPECT_FALSE(mainScreen.ActiveSelf());
    EXPECT_TRUE(optionsScreen.ActiveSelf());

    // The same holds for an animator whose object is switched off.
    menu.SetActive(false);
    anim.Play("OptionsMenuToMainMenu");
    // The alpha is still the 0.25 of the state before, which shows that the new state's effects
    // are waiting for the menu to become active.
    EXPECT_FLOAT_EQ(fade.Alpha(), 0.25f);
    menu.SetActive(true);
    EXPECT_FLOAT_EQ(fade.Alpha(), 1.0f);
}

TEST_F(AnimatorTest, EnablingEntersTheDefaultStateWhenNothingIsPending)
{
    anim.SetDefaultState("MainMenuToOptionsMenu");
    anim.SetEnabled(false);
    anim.SetEnabled(true);
    EXPECT_EQ(anim.CurrentState(), "MainMenuToOptionsMenu");
    EXPECT_TRUE(optionsScreen.ActiveSelf());
    // Exactly one line: setting the default records nothing, while entering it on enabling is
    // recorded like a Play.
    EXPECT_EQ(Events("anim").size(), 1u);
}

TEST_F(AnimatorTest, TimedEffectsAndEventsFollowTheStateClockAndItsSpeed)
{
    std::vector<std::string> calls;
    // The sound is due at 0.5 seconds, the hide and the last event at 1.0. The checks come at
    // 0.45, 0.55 and 1.05, just before or after those points.
    anim.AddState("Popup")
        .Show(optionsScreen)
        .Event(
            "PlaySound", [&] { calls.push_back("sound"); }, 0.5f)
        .Hide(mainScreen, 1.0f)
        .Event(
            "Done", [&] { calls.push_back("done"); }, 1.0f);

    anim.Play("Popup");
    EXPECT_TRUE(optionsScreen.ActiveSelf());
    Advance(0.45);
    EXPECT_TRUE(calls.empty());
    Advance(0.1);
    EXPECT_EQ(calls, std::vector<std::string>{"sound"});
    EXPECT_TRUE(mainScreen.ActiveSelf());
    Advance(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"sound", "done"}));
    EXPECT_FALSE(mainScreen.ActiveSelf());

    // At double speed the same state takes half the time; leaving it drops what was still to come.
    calls.clear();
    // The first run hid this screen, so it is shown again to let the later check notice a hide
    // that should have been dropped.
    mainScreen.SetActive(true);
    anim.speed = 2.0f;
    anim.Play("Popup");
    // At double speed 0.3 seconds are 0.6 on the state's clock: past the sound at 0.5 but short of
    // the hide and the last event at 1.0.
    Advance(0.3);
    EXPECT_EQ(calls, std::vector<std::string>{"sound"});
    anim.Play("OptionsMenuToMainMenu");
    Advance(1.0);
    EXPECT_EQ(calls, std::vector<std::string>{"sound"});
    EXPECT_TRUE(mainScreen.ActiveSelf());
}

// If the animator's Update comes after Play in the same frame, that frame's time must not be
// counted, or the event would fire a frame early. In both orders it is due fps / 2 frames after
// the Play, so 25 frames at 50 fps and 32 at 64.
TEST_F(AnimatorTest, ATimedEffectWaitsAsLongWhetherPlayCameBeforeOrAfterTheAnimatorsUpdate)
{
    for (int fps : {50, 60, 64, 100}) {
        frameSeconds = 1.0f / static_cast<float>(fps);
        for (bool before : {true, false}) {
            SCOPED_TRACE(::testing::Message()
                         << fps << " fps, Play " << (before ? "before" : "after") << " the animator's Update");
            // Updates run in the order the components were made.
            PlayInUpdate* player = before ? &world.CreateGameObject("Early").AddComponent<PlayInUpdate>() : nullptr;
            GameObject& host = world.CreateGameObject("Host");
            Animator& animator = host.AddComponent<Animator>();
            if (!before) {
                player = &world.CreateGameObject("Late").AddComponent<PlayInUpdate>();
            }
            // Stays -1 if the event does not fire, which makes the difference below negative and
            // fails the check. The event holds a reference to this local, and the host is
            // destroyed before the round ends.
            std::int64_t firedAt = -1;
            animator.AddState("Popup").Event(
                "Half", [&] { firedAt = world.Clock().FrameCount(); }, 0.5f);
            Step();
            player->target = &animator;
            // The next frame, so the Play happens in the first of the steps below. One second of
            // frames leaves room for an event due after half a second.
            player->atFrame = world.Clock().FrameCount() + 1;
            Step(fps);
            EXPECT_EQ(firedAt - player->atFrame, fps / 2);
            // Removes both objects so that the next round starts with a new pair in its own update
            // order.
            world.Destroy(host);
            world.Destroy(player->gameObject());
            Step();
        }
    }
}

TEST_F(AnimatorTest, UnscaledStatesRunWhileTheGameIsAlmostStopped)
{
    bool shown = false;
    anim.AddState("OpenPauseMenu")
        .Event(
            "Shown", [&] { shown = true; }, 0.5f);
    // At this scale one second moves a scaled state by only 0.0001 seconds, far short of the event
    // at 0.5.
    world.SetTimeScale(0.0001f);
    anim.Play("OpenPauseMenu");
    Advance(1.0);
    EXPECT_FALSE(shown);
    anim.updateMode = AnimatorUpdateMode::UnscaledTime;
    // Played again after the mode change, so the state starts over and 0.6 unscaled seconds are
    // enough to reach the event.
    anim.Play("OpenPauseMenu");
    Advance(0.6);
    EXPECT_TRUE(shown);
}

TEST_F(AnimatorTest, AnEventThatPlaysAnotherStateEndsTheFirst)
{
    bool late = false;
    // Both events are due at once. The first one plays another state while the list is still being
    // worked through, so the animator has to notice that its state was left and skip the second.
    anim.AddState("Chain").Event("Next", [this] { anim.Play("MainMenuToOptionsMenu"); }).Event("Late", [&] {
        late = true;
    });
    anim.Play("Chain");
    EXPECT_EQ(anim.CurrentState(), "MainMenuToOptionsMenu");
    EXPECT_TRUE(optionsScreen.ActiveSelf());
    EXPECT_FALSE(late);
}

// The destroyed screen belongs to the middle one of the state's three effects. The changed alpha,
// which comes last, shows that skipping it does not stop the rest.
TEST_F(AnimatorTest, EffectsOnDestroyedTargetsAreSkipped)
{
    world.Destroy(optionsScreen);
    Step();
    anim.Play("MainMenuToOptionsMenu");
    EXPECT_FALSE(mainScreen.ActiveSelf());
    EXPECT_FLOAT_EQ(fade.Alpha(), 0.25f);
}

} // namespace
} // namespace dz
