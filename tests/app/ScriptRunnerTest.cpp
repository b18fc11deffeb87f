/*
 * Plays short scripts against small Worlds to pin down when a ScriptRunner sees log lines and what
 * it does with a button that cannot be pressed. Play parses the source, then alternates the
 * runner's BeforeFrame with a world tick until the script quits, fails or the frame limit is
 * reached. The Speaker component supplies log lines at known moments, and the click tests count
 * calls to the button's listener.
 */
#include "app/ScriptRunner.hpp"

#include "app/Script.hpp"
#include "platform/core/World.hpp"
#include "platform/time/GameClock.hpp"
#include "platform/ui/Button.hpp"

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
        // The flag makes this a single line; without it "late" would be logged in each later frame
        // too, and the test could not tell which frame the wait had seen.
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
    EXPECT_TRUE(script) << parseError.message;
    ScriptRunner runner(std::move(*script));
    ScriptRunner::State state = ScriptRunner::State::Running;
    // The limit of 120 frames is 2 s at 60 frames a second. A script that neither quits nor fails
    // by then comes back as Running, which the tests' expectations reject.
    for (int i = 0; i < maxFrames && state == ScriptRunner::State::Running; ++i) {
        state = runner.BeforeFrame(world);
        // A step that ends the script ends it before the frame, so no further frame is played
        // after a quit or a failure.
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
        auto state = Play(world, std::string("wait 0.1\nwait-until log ") + c.text + " 0.5\nquit\n", error);
        EXPECT_EQ(state, c.expected) << error;
        if (c.expected == ScriptRunner::State::Failed) {
            // The failing step is the wait-until on the second line; the error has to name that
            // line and not the one the script stopped before.
            EXPECT_NE(error.find("script line 2"), std::string::npos) << error;
        }
    }
}

TEST(ScriptRunner, ClickingAButtonThatCannotBePressedIsAScriptError)
{
    struct Case {
        const char* name;
        // The lambdas below capture nothing, which lets them convert to this plain function
        // pointer.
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
        // One frame runs while the button can still be pressed, and only then is it locked, so the
        // script meets a button that has already been live.
        world.Tick(1.0f / 60.0f);
        c.setUp(object, button);
        std::string error;
        EXPECT_EQ(Play(world, "click Locked\nquit\n", error), ScriptRunner::State::Failed);
        EXPECT_NE(error.find("script line 1"), std::string::npos) << error;
        // Failing is not enough: the listener must not have run either.
        EXPECT_EQ(clicks, 0);
    }
    // The same click on an unlocked button succeeds and calls the listener once, which shows that
    // the failures above come from the lock and not from the way the script clicks.
    World world(WorldOptions::Quiet());
    Button& button = world.CreateGameObject("Open").AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    world.Tick(1.0f / 60.0f);
    std::string error;
    EXPECT_EQ(Play(world, "click Open\nquit\n", error), ScriptRunner::State::Quit) << error;
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace dz::app
