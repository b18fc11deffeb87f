/*
 * Runs a helicopter in a stepped test world and checks its flight, its fade and relocation, its
 * rotor and its doors. The tests build it through Heli or WithDoors, start something with Fly,
 * WingsRotation or OpenDoor, then step the world and read the helicopter's public fields. A flight
 * passes from a wait to a climb (Fly), a leg to the target (Target), a fade to opaque, a move to
 * the drop point and the end state (Jump). The fader pointer is how the tests see arrival: its
 * targetAlpha turning 1 marks the end of the second leg. Heli sets that pointer, so it has to run
 * first.
 */
#include "skydive/SkyDiverHelicopter.hpp"

#include "DiveScene.hpp"
#include "match/myGameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "shared/FadeInOut.hpp"
#include "support/WorldFixture.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace dz {
namespace {

using HeliStates = SkyDiverHelicopter::States;

// A helicopter on its own, with a flight target, a match manager holding one drop point and its fade cover.
class SkyDiverHelicopterTest : public test::WorldFixture {
  protected:
    // With the default points the climb goes from y = 0 to y = 10, half the target's height, and
    // the second leg from (0, 10, 0) to (0, 20, 30) is about 31.6 long. One frame is stepped
    // before the helicopter is handed back.
    SkyDiverHelicopter& Heli(const glm::vec3& at = {0.0f, 0.0f, 0.0f}, const glm::vec3& goal = {0.0f, 20.0f, 30.0f})
    {
        GameObject& target = world.CreateGameObject("HeliTarget");
        target.transform().SetPosition(goal);
        GameObject& drop = world.CreateGameObject("DropPoint");
        drop.transform().SetPosition({-50.0f, 40.0f, 5.0f});
        // A yaw of 90 degrees turns forward from +z to +x, which is the heading the fade test
        // expects after the relocation.
        drop.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        GameObject& cover = world.CreateGameObject("Fader");
        cover.AddComponent<CanvasGroup>();
        fader = &cover.AddComponent<FadeInOut>();
        GameObject& m = world.CreateGameObject("GameManager");
        auto& manager = m.AddComponent<myGameManager>();
        manager.pos_AvailableHeliCopter.emplace_back(drop);
        manager.fader = *fader;

        GameObject& h = world.CreateGameObject("Helicopter");
        h.transform().SetPosition(at);
        auto& heli = h.AddComponent<SkyDiverHelicopter>();
        heli.targetPostion = target;
        Step();
        return heli;
    }
    // A helicopter with the given doors, each an object of its own unless null is asked for.
    SkyDiverHelicopter& WithDoors(int count, bool leadingEmpty = false)
    {
        SkyDiverHelicopter& heli = Heli();
        // The empty entry goes in front, so a loop over the doors meets it before any real door.
        // The timing test expects it to add nothing to the door speed.
        if (leadingEmpty) {
            heli.doors.push_back({"missing", Ref<GameObject>(), {0.0f, 90.0f, 0.0f}, {0.0f, 0.0f, 0.0f}});
        }
        for (int i = 0; i < count; ++i) {
            GameObject& door = world.CreateGameObject("Door" + std::to_string(i), &heli.gameObject());
            heli.doors.push_back({"door", door, {0.0f, 90.0f, 0.0f}, {0.0f, 0.0f, 0.0f}});
        }
        return heli;
    }
    // Counts from the call, so a step that OpenDoor already ran is not included. The 10 s limit
    // makes a door that does not finish fail the caller's time check instead of looping forever.
    double SecondsToDone(SkyDiverHelicopter& heli)
    {
        const double start = Now();
        while (!heli.isDone && Now() - start < 10.0) {
            Step();
        }
        return Now() - start;
    }

    // Set by Heli to the fader of the scene it just built, and null before that. After a
    // ClearScene it must not be read until Heli has run again.
    FadeInOut* fader = nullptr;
};

TEST_F(SkyDiverHelicopterTest, FliesAtSpeedTimesTheFixedStepEachFrameWhateverTheFrameRate)
{
    // The step is 0.12 a frame at all three rates, so the time in the air follows the frame rate:
    // the climb of 10 takes 84 frames, which is 1.4 s at 60 frames a second and 2.8 s at 30.
    for (float frame : {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 144.0f}) {
        SCOPED_TRACE(frame);
        frameSeconds = frame;
        SkyDiverHelicopter& heli = Heli();
        heli.Fly();
        EXPECT_EQ(heli.upPosition, glm::vec3(0.0f, 10.0f, 0.0f)) << "half the height to the target, straight up";
        ASSERT_TRUE(AdvanceUntil([&] { return heli.currentState == HeliStates::Fly; }, 3.0));
        // Twenty steps cover 2.4 of the climb's 10 units, so none of the measured steps is the
        // shorter last one that ends on the goal.
        for (int i = 0; i < 20; ++i) {
            glm::vec3 before = heli.transform().Position();
            Step();
            EXPECT_NEAR(glm::distance(heli.transform().Position(), before), 0.12f, 1e-4f);
        }
        // The climb ends exactly on its goal, and the second leg on the target.
        ASSERT_TRUE(AdvanceUntil([&] { return heli.currentState == HeliStates::Target; }, 10.0));
        EXPECT_EQ(heli.transform().Position(), glm::vec3(0.0f, 10.0f, 0.0f));
        ASSERT_TRUE(AdvanceUntil([&] { return fader->targetAlpha == 1.0f; }, 15.0));
        EXPECT_EQ(heli.transform().Position(), glm::vec3(0.0f, 20.0f, 30.0f));
        // Without this the next round would add a second match manager and a second helicopter to
        // the same world.
        test::ClearScene(world);
    }
}

TEST_F(SkyDiverHelicopterTest, TheStepThatCanReachTheGoalLandsExactlyOnIt)
{
    // A goal with a small coordinate approached from afar: there p + (q - p) comes out a little off q.
    const glm::vec3 goal{0.0001f, 20.0f, 30.0f};
    SkyDiverHelicopter& heli = Heli({5.0f, 0.0f, 0.0f}, goal);
    heli.Fly();
    ASSERT_TRUE(AdvanceUntil([&] { return heli.currentState == HeliStates::Target; }, 6.0));
    int frames = 0;
    while (heli.transform().Position() != goal && frames < 400) {
        float left = glm::distance(heli.transform().Position(), goal);
        Step();
        ++frames;
        // The distance is taken before the step, so this picks out the frame whose full step of
        // 0.12 would reach or pass the goal.
        if (left <= 0.12f) {
            ASSERT_EQ(heli.transform().Position(), goal) << "within one step of the goal, the step lands on it";
        }
    }
    // The climb from (5, 0, 0) ends at (5, 10, 0). From there the leg is about 32.02 long, and
    // 32.02 / 0.12 = 266.8, so 267 frames are expected, well under the loop's limit of 400.
    const float leg = glm::distance(glm::vec3(5.0f, 10.0f, 0.0f), goal);
    EXPECT_EQ(frames, static_cast<int>(std::ceil(leg / 0.12f)));
}

TEST_F(SkyDiverHelicopterTest, TurnsTowardTheTargetOnTheSecondLeg)
{
    SkyDiverHelicopter& heli = Heli();
    heli.Fly();
    ASSERT_TRUE(AdvanceUntil([&] { return heli.currentState == HeliStates::Target; }, 6.0));
    // The direction from the end of the climb at (0, 10, 0) to the target at (0, 20, 30).
    glm::vec3 toward = glm::normalize(glm::vec3(0.0f, 10.0f, 30.0f));
    EXPECT_LT(glm::distance(heli.lookRotation * glm::vec3(0.0f, 0.0f, 1.0f), toward), 1e-5f);
    float before = glm::distance(heli.transform().Forward(), toward);
    Advance(3.0);
    float after = glm::distance(heli.transform().Forward(), toward);
    EXPECT_LT(after, before);
    EXPECT_GT(after, 0.0f) << "an exponential turn by the fixed step, not a snap";
}

TEST_F(SkyDiverHelicopterTest, WaitsTwoAndAHalfSecondsBeforeItClimbsAndTurnsByTheFixedStepEachFrame)
{
    SkyDiverHelicopter& heli = Heli();
    const glm::vec3 start = heli.transform().Position();
    heli.Fly();
    const double flown = Now();
    Advance(2.4);
    EXPECT_EQ(heli.transform().Position(), start) << "still on the pad";
    ASSERT_TRUE(AdvanceUntil([&] { return heli.transform().Position() != start; }, 0.5));
    EXPECT_NEAR(Now() - flown, 2.5, 1.5 * frameSeconds);

    // On the second leg each frame closes the fixed step's share (0.02 at 50 Hz) of the angle left.
    ASSERT_TRUE(AdvanceUntil([&] { return heli.currentState == HeliStates::Target; }, 10.0));
    auto angleLeft = [&] {
        // A quaternion and its negative are the same rotation, hence the absolute value. Rounding
        // can lift the dot product slightly above 1, where acos would give NaN, hence the cap.
        float d = std::fabs(glm::dot(heli.transform().LocalRotation(), heli.lookRotation));
        return 2.0f * std::acos(std::min(d, 1.0f));
    };
    for (int frame = 0; frame < 5; ++frame) {
        const float before = angleLeft();
        // The turn starts about 0.32 rad wide and five steps at 0.98 leave about 0.29. The check
        // keeps the ratio below away from tiny angles, where rounding would swamp it.
        ASSERT_GT(before, 0.1f);
        Step();
        EXPECT_NEAR(angleLeft() / before, 1.0f - world.Clock().FixedDeltaTime(), 0.002f) << "frame " << frame;
    }
}

TEST_F(SkyDiverHelicopterTest, BehindTheFadeItJumpsToTheDropPointStopsTheRotorAndEnds)
{
    SkyDiverHelicopter& heli = Heli();
    GameObject& rotor = world.CreateGameObject("Rotor", &heli.gameObject());
    heli.wings.push_back({"main", rotor, {0.0f, 90.0f, 0.0f}});
    auto& engine = heli.gameObject().AddComponent<AudioSource>();
    engine.loop = true;
    engine.worldSound = true;
    heli.WingsRotation(true);
    // Starting a turning rotor again keeps its sound going rather than starting it over.
    heli.WingsRotation(true);
    EXPECT_TRUE(engine.IsPlaying());
    EXPECT_EQ(engine.PlayCount(), 1);
    heli.Fly();
    ASSERT_TRUE(AdvanceUntil([&] { return fader->targetAlpha == 1.0f; }, 15.0));
    const double fadedAt = Now();
    EXPECT_EQ(fader->timeToFade, 0.2f);
    // The move waits 0.7 s, longer than the 0.2 set as timeToFade, and the cover is still asked
    // for when it happens. The fade back follows 0.5 s later, at 1.2 s.
    ASSERT_TRUE(AdvanceUntil([&] { return heli.transform().Position() == glm::vec3(-50.0f, 40.0f, 5.0f); }, 2.0));
    EXPECT_NEAR(Now() - fadedAt, 0.7, 0.02);
    EXPECT_LT(glm::distance(heli.transform().Forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 1e-5f) << "its turn too";
    EXPECT_EQ(fader->targetAlpha, 1.0f);
    ASSERT_TRUE(AdvanceUntil([&] { return heli.currentState == HeliStates::Jump; }, 1.0));
    EXPECT_NEAR(Now() - fadedAt, 1.2, 0.02);
    EXPECT_EQ(fader->targetAlpha, 0.0f);
    EXPECT_FALSE(heli.isWingsRotate);
    EXPECT_FALSE(engine.IsPlaying()) << "the engine's sound stops with the rotor";

    // One last rotor step, then the rotor and the flight stand still.
    Step();
    glm::quat stopped = rotor.transform().LocalRotation();
    Advance(1.0);
    EXPECT_EQ(rotor.transform().LocalRotation(), stopped);
    EXPECT_FALSE(heli.IsSequenceRunning(&SkyDiverHelicopter::Controller));
    EXPECT_FALSE(heli.IsSequenceRunning(&SkyDiverHelicopter::Rotation));
}

TEST_F(SkyDiverHelicopterTest, TheRotorTurnsEachSetWingByItsRateAndSkipsEmptyOnes)
{
    SkyDiverHelicopter& heli = Heli();
    GameObject& main = world.CreateGameObject("Main", &heli.gameObject());
    GameObject& tail = world.CreateGameObject("Tail", &heli.gameObject());
    heli.wings.push_back({"main", main, {0.0f, 90.0f, 0.0f}});
    // Placed between two set wings, so the tail only turns if the loop goes on past the empty
    // entry.
    heli.wings.push_back({"empty", Ref<GameObject>(), {0.0f, 90.0f, 0.0f}});
    heli.wings.push_back({"tail", tail, {45.0f, 0.0f, 0.0f}});
    heli.WingsRotation(true);
    Advance(1.0);
    EXPECT_NEAR(main.transform().LocalEulerAngles().y, 90.0f, 0.5f);
    EXPECT_NEAR(tail.transform().LocalEulerAngles().x, 45.0f, 0.5f);
    EXPECT_TRUE(heli.IsSequenceRunning(&SkyDiverHelicopter::Rotation));
}

TEST_F(SkyDiverHelicopterTest, AutomaticDoorsReachTheirEndAnglesFasterTheMoreDoorsThereAre)
{
    struct Case {
        const char* name;
        int doors;
        bool leadingEmpty;
        double seconds;
    };
    // Speed grows with the number of real doors: two need 20 / 12 = 1.67 s and one needs 20 / 6 =
    // 3.33 s. The empty door is not counted, so the third case takes as long as the second.
    for (const Case& c : {Case{"two doors", 2, false, 20.0 / 12.0}, Case{"one door", 1, false, 20.0 / 6.0},
                          Case{"an empty door and one door", 1, true, 20.0 / 6.0}}) {
        SCOPED_TRACE(c.name);
        SkyDiverHelicopter& heli = WithDoors(c.doors, c.leadingEmpty);
        heli.OpenDoor(true);
        EXPECT_TRUE(heli.isOpen);
        // The first step runs at once, on the frame time of the frame before.
        EXPECT_NEAR(SecondsToDone(heli), c.seconds - frameSeconds, 1.5 * frameSeconds);
        for (const SkyDiverHelicopter::Door& door : heli.doors) {
            if (GameObject* leaf = door.doorTransform.Get()) {
                EXPECT_EQ(leaf->transform().LocalEulerAngles(), door.openAngle);
            }
        }
        Step();
        EXPECT_FALSE(heli.IsSequenceRunning(&SkyDiverHelicopter::AutomaticDoorSystem));

        // And back, from the open angle.
        heli.OpenDoor(false);
        // OpenDoor has to clear the flag itself. Left true from the opening, it would make
        // SecondsToDone return 0 at once.
        EXPECT_FALSE(heli.isDone);
        // Exactly one step's worth, which shows that the progress restarted from zero and did not
        // carry on from the finished opening.
        EXPECT_FLOAT_EQ(heli.tempDoorSpeed, static_cast<float>(c.doors) * frameSeconds * heli.speed);
        EXPECT_NEAR(SecondsToDone(heli), c.seconds - frameSeconds, 1.5 * frameSeconds);
        for (const SkyDiverHelicopter::Door& door : heli.doors) {
            if (GameObject* leaf = door.doorTransform.Get()) {
                EXPECT_EQ(leaf->transform().LocalEulerAngles(), door.closeAngle);
            }
        }
        test::ClearScene(world);
    }
}

TEST_F(SkyDiverHelicopterTest, AnEndAngleOutsideWhatTheEngineReportsKeepsTheDoorLoopRunning)
{
    SkyDiverHelicopter& heli = WithDoors(1);
    heli.doors[0].openAngle = {0.0f, -90.0f, 0.0f};
    heli.OpenDoor(true);
    // Longer than the 20 / 6 = 3.33 s one door needs, so the leaf already stands at its end angle.
    // The loop goes on because 270 is not equal to the -90 it was given.
    Advance(6.0);
    EXPECT_FALSE(heli.isDone);
    EXPECT_TRUE(heli.IsSequenceRunning(&SkyDiverHelicopter::AutomaticDoorSystem));
    EXPECT_NEAR(heli.doors[0].doorTransform->transform().LocalEulerAngles().y, 270.0f, 1e-3f)
        << "standing at the end angle, reported as 270";
}

TEST_F(SkyDiverHelicopterTest, AnimatedDoorsOnlyGetTheirParameter)
{
    SkyDiverHelicopter& heli = WithDoors(1);
    auto& animator = heli.gameObject().AddComponent<Animator>();
    heli.doorAnimator = animator;
    heli.isDoorAnimator = true;
    Step();
    heli.OpenDoor(true);
    EXPECT_TRUE(animator.GetBool("IsOpen"));
    EXPECT_FALSE(heli.IsSequenceRunning(&SkyDiverHelicopter::AutomaticDoorSystem));
    // Also longer than the 3.33 s an automatic door takes, so a door loop started by mistake would
    // show in the angle.
    Advance(4.0);
    EXPECT_EQ(heli.doors[0].doorTransform->transform().LocalEulerAngles(), glm::vec3(0.0f));
    EXPECT_EQ(heli.tempDoorSpeed, 0.0f);
    heli.OpenDoor(false);
    EXPECT_FALSE(animator.GetBool("IsOpen"));
    // One parameter write for opening and one for closing; nothing is written on the frames
    // between.
    EXPECT_EQ(Events("param").size(), 2u);
}

} // namespace
} // namespace dz
