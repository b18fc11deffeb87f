/*
 * Runs coroutine sequences and delayed calls on a component inside a world stepped frame by frame,
 * and checks the exact frame on which they resume, their order within a frame, and what ends them
 * early. Waiter supplies the sequences and writes what happened into its own lists, which the
 * tests read afterwards as a difference from the frame count taken at the start. Killer removes a
 * Waiter in the middle of a frame, so that work falling due in that same frame can be seen not to
 * run. Expected frame counts rest on a frame time of 1/60 s unless a test sets frameSeconds.
 */
#include "platform/core/World.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz {
namespace {

// A component whose sequences note when they resume.
class Waiter : public Component {
  public:
    std::vector<std::string> notes;
    std::vector<std::int64_t> resumeFrames;
    std::vector<std::int64_t> realResumeFrames;
    int* ranOutside = nullptr; // counts resumes where the test can still read it after the owner is freed
    double startedAt = -1;
    double resumedAt = -1;
    int calls = 0;

    // A started sequence runs at once to its first wait, so startedAt holds the game time of the
    // StartSequence call itself, and resumedAt minus startedAt is the length really waited.
    Sequence WaitOnce(float seconds)
    {
        startedAt = Time().Time();
        co_await WaitSeconds(seconds);
        resumedAt = Time().Time();
        resumeFrames.push_back(Time().FrameCount());
        Outside();
    }
    Sequence WaitRealOnce(float seconds)
    {
        co_await WaitRealSeconds(seconds);
        realResumeFrames.push_back(Time().FrameCount());
    }
    // The tag is taken by value so the coroutine keeps its own copy; a reference could dangle by
    // the time the note is written, a second after the starting statement ended.
    Sequence Tagged(std::string tag)
    {
        co_await WaitSeconds(1.0f);
        notes.push_back(tag);
    }
    Sequence Child()
    {
        notes.push_back("child start");
        co_await WaitSeconds(0.5f);
        notes.push_back("child end");
    }
    Sequence Parent()
    {
        notes.push_back("parent start");
        // The child runs at once to its own first wait, and the parent goes on only when the child
        // has ended.
        co_await Child();
        notes.push_back("parent end");
    }
    Sequence Repeating()
    {
        notes.push_back("round");
        co_await WaitSeconds(1.0f);
        // Repeating behaviour starts a fresh copy of itself; the running one must end cleanly.
        StartSequence(&Waiter::Repeating);
        // Noted after the new copy's "round", because StartSequence runs that copy to its first
        // wait before it returns here.
        notes.push_back("after restart");
    }
    Sequence SelfDeactivating()
    {
        co_await NextFrame();
        // Deactivating the owner ends this sequence, but the step in progress still runs on to its
        // next wait; the second NextFrame is where it stops for good.
        gameObject().SetActive(false);
        notes.push_back("still finishing this step");
        co_await NextFrame();
        notes.push_back("never");
    }
    Sequence Throwing()
    {
        // Waiting first makes the throw happen when the scheduler resumes the sequence, not inside
        // the StartSequence call of the test.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
    // Writes to the same resumeFrames list as WaitOnce, so a test that uses both expects two
    // entries.
    void Fire()
    {
        ++calls;
        resumeFrames.push_back(Time().FrameCount());
        Outside();
    }
    void Outside()
    {
        if (ranOutside != nullptr) {
            ++*ranOutside;
        }
    }
    void Other() { notes.push_back("other"); }
    void Noted() { notes.push_back("noted"); }
};

// Destroys its target's object (or only the target) in Update of one given frame.
class Killer : public Component {
  public:
    Waiter* target = nullptr;
    // Frame counts start at 0 and go up, so -1 matches no frame until a test sets it.
    std::int64_t atFrame = -1;
    bool wholeObject = true;
    void Update() override
    {
        if (target == nullptr || Time().FrameCount() != atFrame) {
            return;
        }
        if (wholeObject) {
            GetWorld().Destroy(target->gameObject());
        } else {
            GetWorld().Destroy(*target);
        }
        // Clearing the pointer avoids a second Destroy through it and tells the test that the kill
        // took place.
        target = nullptr;
    }
};

class SchedulerTest : public test::WorldFixture {
  protected:
    // The world owns the component, so the reference is good only until its object is destroyed.
    // Step lets a frame pass before the test begins its own count.
    Waiter& MakeWaiter()
    {
        Waiter& w = world.CreateGameObject("Waiter").AddComponent<Waiter>();
        Step();
        return w;
    }
};

// The frame count is 60 divided by the scale: at 0.5 a frame adds 1/120 s of game time, so one
// second takes 120 frames.
struct ScaleCase {
    float timeScale;
    std::int64_t frames; // frames of 1/60 s until at least 1 s of game time has passed
};

class WaitAtTimeScale : public SchedulerTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(WaitAtTimeScale, OneSecondResumesOnTheFirstFrameAtWhichItHasPassed)
{
    Waiter& w = MakeWaiter();
    world.SetTimeScale(GetParam().timeScale);
    Step();
    w.StartSequence(&Waiter::WaitOnce, 1.0f);
    std::int64_t startFrame = world.Clock().FrameCount();
    // Holds the game time of the frame before the latest one. When the loop ends, that time must
    // still fall short of the second, which shows that the wait could not have ended sooner.
    double previous = Now();
    while (w.resumeFrames.empty()) {
        previous = Now();
        Step();
    }
    EXPECT_EQ(w.resumeFrames[0] - startFrame, GetParam().frames);
    // The small tolerance allows for rounding in a time summed from many frames; the check below
    // uses the same limit from the other side.
    EXPECT_GE(w.resumedAt - w.startedAt, 1.0 - 1e-9);
    EXPECT_LT(previous - w.startedAt, 1.0 - 1e-9) << "not a frame late";
}

INSTANTIATE_TEST_SUITE_P(Scales, WaitAtTimeScale,
                         ::testing::Values(ScaleCase{1.0f, 60}, ScaleCase{0.5f, 120}, ScaleCase{0.0001f, 600000}));

// Frame times whose float value runs short (1/50, 1/100 s), runs long (1/60 s) or is exact (1/64 s): a wait ends on
// the first frame at which its length has passed, never one later and never one earlier.
class WaitAtFrameRate : public SchedulerTest, public ::testing::WithParamInterface<int> {};

TEST_P(WaitAtFrameRate, EndsOnTheFirstFrameAtWhichItsLengthHasPassed)
{
    const int fps = GetParam();
    frameSeconds = 1.0f / static_cast<float>(fps);
    struct Length {
        int num;
        int den;
    };
    std::vector<Length> lengths = {{1, 1}, {1, 2}, {3, 10}, {5, 2}, {7, 3}};
    // True for powers of two: 64 & 63 is 0, while 60 & 59 is 56. Only for those is 1/fps exact as
    // a float.
    const bool exactFrames = (fps & (fps - 1)) == 0;
    // At 64 fps this length needs 65 frames, one more than a full second, although it is longer by
    // less than a millionth of a second.
    if (exactFrames) {
        // Exact sums and an exact length just past a second: the tolerance must not swallow real time.
        lengths.push_back({(1 << 20) + 1, 1 << 20});
    }
    Waiter& w = MakeWaiter();
    Step(7); // start away from frame 0, where the sums carry some error already
    for (const Length& l : lengths) {
        SCOPED_TRACE(::testing::Message() << fps << " fps, " << l.num << "/" << l.den << " s");
        const float seconds = static_cast<float>(l.num) / static_cast<float>(l.den);
        // Integer division rounded up, so no float error enters the expectation: 7/3 s at 25 fps
        // gives (175 + 2) / 3 = 59 frames, as 58 would be too short.
        const std::int64_t expected = (static_cast<std::int64_t>(l.num) * fps + l.den - 1) / l.den;
        w.resumeFrames.clear();
        w.realResumeFrames.clear();
        w.calls = 0;
        const std::int64_t start = world.Clock().FrameCount();
        w.StartSequence(&Waiter::WaitOnce, seconds);
        w.StartSequence(&Waiter::WaitRealOnce, seconds);
        w.Invoke(&Waiter::Fire, seconds);
        // The two extra frames let a late resume be recorded and fail on its frame number, and
        // they finish this length before the next one starts on the same Waiter.
        Step(static_cast<int>(expected) + 2);
        ASSERT_EQ(w.resumeFrames.size(), 2u) << "the wait and the delayed call";
        EXPECT_EQ(w.resumeFrames[0] - start, expected) << "WaitSeconds";
        EXPECT_EQ(w.resumeFrames[1] - start, expected) << "Invoke";
        ASSERT_EQ(w.realResumeFrames.size(), 1u);
        EXPECT_EQ(w.realResumeFrames[0] - start, expected) << "WaitRealSeconds";
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, WaitAtFrameRate,
                         ::testing::Values(1, 10, 24, 25, 30, 50, 60, 64, 90, 100, 120, 128, 144, 200, 240, 1000));

TEST_F(SchedulerTest, StartingASequenceAgainReplacesTheRunningOne)
{
    Waiter& w = MakeWaiter();
    w.StartSequence(&Waiter::Tagged, std::string("first"));
    Advance(0.5);
    w.StartSequence(&Waiter::Tagged, std::string("second"));
    EXPECT_EQ(world.GetScheduler().LiveSequences(), 1u);
    // Runs past both due times, 1.0 s for the first and 1.5 s for the second, so a surviving first
    // sequence would have left its note.
    Advance(3.0);
    EXPECT_EQ(w.notes, (std::vector<std::string>{"second"}));
}

TEST_F(SchedulerTest, OwnerDeactivatedDisabledOrDestroyedEndsItsSequences)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*end)(World&, Waiter&);
    };
    const Case cases[] = {
        {"deactivated", [](World&, Waiter& w) { w.gameObject().SetActive(false); }},
        {"parent deactivated", [](World&, Waiter& w) { w.gameObject().Parent()->SetActive(false); }},
        {"disabled", [](World&, Waiter& w) { w.SetEnabled(false); }},
        {"destroyed", [](World& wd, Waiter& w) { wd.Destroy(w.gameObject()); }},
        {"stopped", [](World&, Waiter& w) { w.StopAllSequences(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = world.CreateGameObject("Parent");
        Waiter& w = world.CreateGameObject("Waiter", &parent).AddComponent<Waiter>();
        Step();
        w.StartSequence(&Waiter::Tagged, std::string("resumed"));
        // Stops halfway through the one-second wait, so the sequence is still pending when the
        // case ends it.
        Advance(0.5);
        c.end(world, w);
        // Asked before another frame runs. In the destroyed case w must not be touched after this
        // check.
        if (!w.IsDestroyed()) {
            // Coming back does not bring the old sequence back either.
            w.gameObject().SetActive(true);
            parent.SetActive(true);
            w.SetEnabled(true);
            // Goes well past the original due time, so a sequence that was only paused would show
            // up in the notes.
            Advance(2.0);
            EXPECT_TRUE(w.notes.empty());
        }
        Advance(2.0);
        EXPECT_EQ(world.GetScheduler().LiveSequences(), 0u);
        world.Destroy(parent);
        Step();
    }
}

TEST_F(SchedulerTest, ASequenceMayAwaitAnotherAndRestartOrDeactivateItself)
{
    Waiter& w = MakeWaiter();
    w.StartSequence(&Waiter::Parent);
    EXPECT_EQ(w.notes, (std::vector<std::string>{"parent start", "child start"})) << "runs at once to its first wait";
    Advance(1.0);
    EXPECT_EQ(w.notes, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));

    w.notes.clear();
    w.StartSequence(&Waiter::Repeating);
    // Rounds begin at 0, 1 and 2 s, which gives three "round" notes and two restarts; the third
    // copy is the one still live.
    Advance(2.5);
    EXPECT_EQ(w.notes, (std::vector<std::string>{"round", "round", "after restart", "round", "after restart"}));
    EXPECT_EQ(world.GetScheduler().LiveSequences(), 1u);
    w.StopAllSequences();

    w.notes.clear();
    w.StartSequence(&Waiter::SelfDeactivating);
    // The first frame resumes and ends the sequence; the other two would bring out "never" if it
    // had survived.
    Step(3);
    EXPECT_EQ(w.notes, (std::vector<std::string>{"still finishing this step"}));
    EXPECT_EQ(world.GetScheduler().LiveSequences(), 0u);
}

TEST_F(SchedulerTest, AnExceptionEndsOnlyItsSequenceWithAnErrorLine)
{
    Waiter& w = MakeWaiter();
    w.StartSequence(&Waiter::Throwing);
    Step(2);
    EXPECT_TRUE(GetLog().Contains("Sequence ended by an exception on Waiter: boom"));
    EXPECT_EQ(world.GetScheduler().LiveSequences(), 0u);
}

TEST_F(SchedulerTest, InactiveOwnerCannotStartASequence)
{
    Waiter& w = MakeWaiter();
    w.gameObject().SetActive(false);
    w.StartSequence(&Waiter::Tagged, std::string("x"));
    // The start is refused outright, not held back until the owner is active again.
    EXPECT_EQ(world.GetScheduler().LiveSequences(), 0u);
    EXPECT_TRUE(GetLog().Contains("Sequence not started: Waiter is inactive"));
}

TEST_F(SchedulerTest, InvokeFiresOnceOnTimeAndNeverAfterItsOwnerDied)
{
    Waiter& w = MakeWaiter();
    std::int64_t start = world.Clock().FrameCount();
    w.Invoke(&Waiter::Fire, 2.0f);
    EXPECT_TRUE(w.IsInvoking(&Waiter::Fire));
    EXPECT_FALSE(w.IsInvoking(&Waiter::Other));
    // Runs well beyond the two seconds, so a call that repeated would raise the count above one.
    Advance(5.0);
    EXPECT_EQ(w.calls, 1);
    ASSERT_EQ(w.resumeFrames.size(), 1u);
    EXPECT_EQ(w.resumeFrames[0] - start, 120);
    // Without a method, the question covers any pending call of this component.
    EXPECT_FALSE(w.IsInvoking());

    w.Invoke(&Waiter::Fire, 1.0f);
    w.Invoke(&Waiter::Other, 1.0f);
    w.CancelInvoke(&Waiter::Fire);
    Advance(2.0);
    EXPECT_EQ(w.calls, 1) << "cancelled by name";
    EXPECT_EQ(w.notes, (std::vector<std::string>{"other"}));

    // Unlike a sequence, which ends when its owner is disabled, a delayed call can even be asked
    // for while the component is disabled.
    w.SetEnabled(false);
    w.Invoke(&Waiter::Fire, 1.0f);
    Advance(1.5);
    EXPECT_EQ(w.calls, 2) << "a disabled component still receives its delayed calls";

    w.Invoke(&Waiter::Fire, 1.0f);
    world.Destroy(w.gameObject());
    Advance(2.0);
    EXPECT_EQ(world.ObjectCount(), 0u); // freed; a stray call would have touched freed memory
}

// A call on the unscaled clock keeps its pace while the game clock is slowed down, and goes before the game-clock
// calls that fall due in the same frame.
TEST_F(SchedulerTest, ARealtimeCallIgnoresTheTimeScaleAndGoesFirst)
{
    Waiter& w = MakeWaiter();
    std::int64_t start = world.Clock().FrameCount();
    world.Clock().SetTimeScale(0.0001f);
    w.InvokeRealtime(&Waiter::Fire, 1.0f);
    // A delay of zero needs no game time to pass, so it falls due even at this tiny scale.
    w.Invoke(&Waiter::Other, 0.0f);
    EXPECT_TRUE(w.IsInvoking(&Waiter::Fire));
    Advance(2.0);
    ASSERT_EQ(w.resumeFrames.size(), 1u);
    // One real second is 60 frames; measured on the game clock at this scale it would take 600000.
    EXPECT_EQ(w.resumeFrames[0] - start, 60);
    EXPECT_EQ(w.notes, (std::vector<std::string>{"other"}));

    world.Clock().SetTimeScale(1.0f);
    w.notes.clear();
    w.Invoke(&Waiter::Other, 1.0f);
    w.InvokeRealtime(&Waiter::Fire, 1.0f);
    w.InvokeRealtime(&Waiter::Fire, 5.0f);
    // Cancels both pending Fire calls, due at 1 s and 5 s; the six seconds that follow cover both,
    // and calls keeps its 1 from before.
    w.CancelInvoke(&Waiter::Fire);
    Advance(6.0);
    EXPECT_EQ(w.calls, 1) << "cancelled by name like any other call";

    // Both due on the same frame: the realtime call runs first although it was asked for second.
    w.notes.clear();
    w.Invoke(&Waiter::Other, 1.0f);
    w.InvokeRealtime(&Waiter::Noted, 1.0f);
    Advance(1.5);
    EXPECT_EQ(w.notes, (std::vector<std::string>{"noted", "other"}));
}

TEST_F(SchedulerTest, NothingOfAnOwnerDestroyedEarlierInTheFrameRunsWhenItFallsDue)
{
    for (bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject ? "object destroyed" : "component destroyed");
        Waiter& w = MakeWaiter();
        Killer& killer = world.CreateGameObject("Killer").AddComponent<Killer>();
        Step();
        // Lives in the test and not in the Waiter, so it can be read after the Waiter is freed.
        int ran = 0;
        w.ranOutside = &ran;
        killer.target = &w;
        killer.wholeObject = wholeObject;
        // One second at 1/60 s is 60 frames, so the kill in Update lands on the very frame in
        // which the call and the wait are due.
        killer.atFrame = world.Clock().FrameCount() + 60; // the frame at which both fall due
        w.Invoke(&Waiter::Fire, 1.0f);
        w.StartSequence(&Waiter::WaitOnce, 1.0f);
        Advance(2.0);
        // Without this check a Killer that missed its frame would go unnoticed.
        EXPECT_EQ(killer.target, nullptr) << "the kill happened";
        EXPECT_EQ(ran, 0);
        EXPECT_EQ(world.GetScheduler().LiveSequences(), 0u);
        world.Destroy(killer.gameObject());
        Step();
        // Destroying only the component leaves its object in the world, hence the one that remains
        // and is removed by name below.
        EXPECT_EQ(world.ObjectCount(), wholeObject ? 0u : 1u);
        if (!wholeObject) {
            world.Destroy(*world.Find("Waiter"));
            Step();
        }
    }
}

} // namespace
} // namespace dz
