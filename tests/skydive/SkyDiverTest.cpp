/*
 * Plays the skydiver's dive, from the walk to the helicopter until the hand-over to the player, at
 * three sizes of scene. SkyDiverTest builds the whole scene, presses the buttons and follows the
 * states; ParachuteFlightTest has a lone skydiver with a body over a ground box, for rays and
 * forces; SkyDiverCameraTest has no body at all, for camera, steering and hand-over. The states
 * run GetHeli, OnHeli, Land, Jump, FreeFall, Parachute, ParachuteControl and Land again, so Land
 * means both seated aboard and down on the ground. cameraFollowIndex ties the parts together: it
 * holds the follow point the next view change takes and stops at 3.
 */
#include "skydive/SkyDiver.hpp"

#include "DiveScene.hpp"
#include "content/Layers.hpp"
#include "hud/UIController.hpp"
#include "match/StatusBar.hpp"
#include "match/WorldFloor.hpp"
#include "match/myGameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/camera/FollowCamera.hpp"
#include "platform/input/Input.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "shared/FadeInOut.hpp"
#include "skydive/GroundTarget.hpp"
#include "skydive/SkyDiverHelicopter.hpp"
#include "skydive/SkyDiverUI.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

namespace dz {
namespace {

using States = SkyDiver::States;

// Tests on the full dive scene. Build has to come first, since the scene's pointers such as diver,
// heli and cam are used straight after it.
class SkyDiverTest : public test::DiveScene {
  protected:
    // A failed ASSERT here leaves only this helper, not the test that called it, so a button that
    // did not click shows up as this failure followed by later ones.
    void Click(const char* name)
    {
        GameObject* o = world.Find(name, true);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(o->GetComponent<Button>()->Click()) << name << " did not click";
    }
    Animator& Anim() { return *diver->anim; }
    // Drops the height, so that distances are measured along the ground only.
    glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }
};

// One run through the whole dive. Each section starts from the state and the clock the section
// before it left, so the sections cannot be moved or run alone.
TEST_F(SkyDiverTest, WalksBoardsFliesJumpsFallsOpensTheParachuteLandsAndHandsOver)
{
    Build(SkyDiver::GamePlayType::GetHelicopterAndDive);
    // Zero input still glides: under the parachute it gives a forward drive of 0.25, as the Move
    // test shows.
    Input::Of(world).SetAxis(Input::kVertical, 0.0f);
    Step();

    // The first controller frame: off toward the stairs, the first-person set switched off.
    EXPECT_EQ(diver->currentState, States::GetHeli);
    EXPECT_EQ(cam->target.Get(), followPoint[2]);
    EXPECT_EQ(cam->moveSpeed, 15.0f);
    EXPECT_LT(glm::length(heli->cameraPosition), 0.2f) << "where the skydiver stood";
    EXPECT_TRUE(Anim().GetBool("Ground"));
    EXPECT_EQ(Anim().GetFloat("Y"), 1.0f);
    // The agent walks the skydiver to the stairs, so the body is kinematic and physics does not
    // move it at the same time.
    EXPECT_TRUE(body->isKinematic);
    EXPECT_TRUE(diver->agent->HasPath());
    EXPECT_FALSE(rig->ActiveSelf());
    EXPECT_FALSE(Active("Joystick")) << "steering hidden on the walk";
    EXPECT_TRUE(heli->isWingsRotate);

    ASSERT_TRUE(RunUntil(States::OnHeli, 5.0)) << "the stairs ray never hit";
    EXPECT_LT(diver->transform().Position().z, 7.5f);
    EXPECT_GT(diver->transform().Position().z, 5.5f) << "stopped within a stairs ray's length";
    // From here the helicopter carries the skydiver as its child. That is why the agent and
    // gravity are both off: either could pull it away from its place aboard.
    EXPECT_EQ(diver->gameObject().Parent(), &heli->gameObject());
    EXPECT_FALSE(diver->agent->Enabled());
    EXPECT_FALSE(body->useGravity);
    EXPECT_EQ(cam->target.Get(), nullptr);
    EXPECT_TRUE(heli->isOpen);

    // Land here means seated. The controller rests in this state until the jump button is pressed,
    // and comes back to it on the ground.
    ASSERT_TRUE(RunUntil(States::Land, 10.0)) << "never reached the seat";
    GameObject* seat = heli->playerHoldingPoint.Get();
    EXPECT_LT(glm::distance(diver->transform().Position(), seat->transform().Position()), 1e-4f);
    EXPECT_FALSE(Anim().GetBool("Ground"));
    EXPECT_FALSE(jumpButton->ActiveSelf());

    // The flight: climb half the height at 0.12 a frame, then to the target.
    ASSERT_TRUE(AdvanceUntil([&] { return heli->currentState == SkyDiverHelicopter::States::Fly; }, 3.0));
    glm::vec3 before = heli->transform().Position();
    Step();
    EXPECT_NEAR(glm::distance(heli->transform().Position(), before), 0.12f, 1e-4f);
    ASSERT_TRUE(AdvanceUntil([&] { return FaderTarget() == 1.0f; }, 20.0)) << "never faded out";
    const double fadedOutAt = Now();
    EXPECT_EQ(heli->transform().Position(), glm::vec3(0.0f, 20.0f, 50.0f));
    EXPECT_EQ(heli->currentState, SkyDiverHelicopter::States::Target);

    // Behind the cover: relocation after 0.7 s, the fade back and the jump offer 0.5 s after that, together.
    ASSERT_TRUE(AdvanceUntil([&] { return heli->transform().Position() == DropPoint(); }, 2.0));
    EXPECT_NEAR(Now() - fadedOutAt, 0.7, 0.02);
    EXPECT_LT(glm::distance(diver->transform().Position(), seat->transform().Position()), 1e-3f)
        << "carried along as the helicopter's child";
    // Stepped by hand so that the cover is checked on every frame before the offer, which
    // AdvanceUntil would not do. The loop also ends after 3 s, so the button is asserted again
    // below.
    while (!jumpButton->ActiveSelf() && Now() - fadedOutAt < 3.0) {
        ASSERT_EQ(FaderTarget(), 1.0f) << "the fade back came before the jump offer";
        Step();
    }
    ASSERT_TRUE(jumpButton->ActiveSelf());
    EXPECT_NEAR(Now() - fadedOutAt, 1.2, 0.03);
    EXPECT_EQ(FaderTarget(), 0.0f) << "asked for in the same step as the offer";
    EXPECT_EQ(heli->currentState, SkyDiverHelicopter::States::Jump);
    EXPECT_FALSE(heli->ladder->ActiveSelf());
    EXPECT_FALSE(heli->isWingsRotate);
    EXPECT_LT(glm::distance(cam->transform().Position(), followPoint[3]->transform().Position()), 1e-4f);
    EXPECT_EQ(cam->gameObject().Parent(), nullptr);

    // Jump: 0.1 s hang, the impulse, 0.2 s, free fall.
    EXPECT_FALSE(Active("ParachuteButton")) << "hidden when the skydiver took its seat";
    Click("JumpButton");
    EXPECT_TRUE(Active("ParachuteButton")) << "the scene shows it with the jump";
    const double jumpedAt = Now();
    EXPECT_EQ(diver->currentState, States::Jump);
    // A jump takes the follow point at the current index, here 0, and then moves the index on to 1
    // for the next change of view.
    EXPECT_EQ(cam->target.Get(), followPoint[0]);
    EXPECT_EQ(diver->cameraFollowIndex, 1);
    EXPECT_EQ(cam->turnSpeed, 30.0f);
    EXPECT_TRUE(Anim().GetBool("Jump"));
    EXPECT_FALSE(body->isKinematic);
    ASSERT_TRUE(RunUntil(States::FreeFall, 1.0));
    // The 0.1 s wait, the controller's frame, the 0.2 s wait.
    EXPECT_NEAR(Now() - jumpedAt, 0.3 + frameSeconds, 0.01);
    // Forward is -x (the seat's and the drop point's turns): 100 x jumpForce per unit of mass for one step gave
    // 16 units a second, since slowed by the drag.
    EXPECT_LT(body->Velocity().x, -8.0f);
    EXPECT_NEAR(body->Velocity().z, 0.0f, 1e-3f);
    EXPECT_TRUE(body->freezeRotation);
    EXPECT_TRUE(jumpButton->ActiveSelf()) << "the jump button stays up during the dive";

    const double fallAt = Now();
    // The camera's speed ramp starts at 0.1 and gains 5 a second in free fall. After 0.38 s it has
    // reached 0.1 + 5 * 0.38 = 2, and the effect appears.
    ASSERT_TRUE(AdvanceUntil([&] { return Active("FlyerEffect"); }, 1.0));
    EXPECT_NEAR(Now() - fallAt, 0.38, 1.5 * frameSeconds);
    Advance(0.5);
    EXPECT_LT(body->Velocity().y, -5.0f) << "the free-fall drive pulls down";

    // The parachute: shown 0.5 s after the press, full size 1 s after it.
    Click("ParachuteButton");
    const double pulledAt = Now();
    // The press only sets Parachute. The controller picks it up on the next frame and goes on to
    // ParachuteControl, which is one reason the times below get a tolerance of 2.5 frames.
    EXPECT_EQ(diver->currentState, States::Parachute);
    EXPECT_FALSE(Anim().GetBool("Jump"));
    EXPECT_TRUE(Active("UpDownSlider"));
    EXPECT_TRUE(Active("Joystick"));
    Step();
    EXPECT_EQ(diver->currentState, States::ParachuteControl);
    EXPECT_FALSE(Active("FlyerEffect"));
    // The opening uses follow point 1 and moves the index to 2, but the camera only gets that
    // target once the look-at of 0.5 s is over.
    EXPECT_EQ(diver->cameraFollowIndex, 2);
    EXPECT_FALSE(cam->Enabled()) << "the look-at holds the camera";
    ASSERT_TRUE(AdvanceUntil([&] { return parachute->ActiveSelf(); }, 1.0));
    EXPECT_NEAR(Now() - pulledAt, 0.5, 2.5 * frameSeconds);
    EXPECT_EQ(cam->target.Get(), followPoint[1]);
    EXPECT_TRUE(cam->Enabled());
    ASSERT_TRUE(AdvanceUntil([&] { return parachute->transform().LocalScale().x == 2.0f; }, 1.0));
    EXPECT_NEAR(Now() - pulledAt, 1.0, 2.5 * frameSeconds);
    EXPECT_EQ(parachute->transform().LocalScale(), glm::vec3(2.0f));

    // Near the ground the camera closes in.
    ASSERT_TRUE(AdvanceUntil([&] { return diver->isFocusOn; }, 40.0));
    EXPECT_LT(diver->transform().Position().y, 8.0f);
    EXPECT_EQ(cam->target.Get(), followPoint[2]);
    EXPECT_EQ(diver->cameraFollowIndex, 3);

    ASSERT_TRUE(RunUntil(States::Land, 20.0));
    const double landedAt = Now();
    // Kept because the skydiver may slide on during the 2 s before the hand-over. The player is
    // placed here at touch-down, the rig where the skydiver stands later.
    const glm::vec3 landing = diver->transform().Position();
    EXPECT_LT(landing.y, 0.25f);
    EXPECT_TRUE(diver->isOnGround);
    EXPECT_FALSE(diver->isTargetSuccess);
    // The skydiver has to leave the helicopter before that is switched off, since a child goes
    // inactive with its parent.
    EXPECT_EQ(diver->gameObject().Parent(), nullptr);
    EXPECT_FALSE(heli->gameObject().ActiveSelf());
    EXPECT_FALSE(parachute->ActiveSelf());
    EXPECT_FALSE(jumpButton->ActiveSelf());
    EXPECT_FALSE(Active("ParachuteButton"));
    EXPECT_FALSE(Active("UpDownSlider"));
    EXPECT_TRUE(body->useGravity);
    EXPECT_EQ(FaderTarget(), 1.0f);
    EXPECT_EQ(player->transform().Position(), landing) << "SetFPSPos put the player at the landing spot";
    EXPECT_TRUE(safeAreas->ActiveSelf());
    EXPECT_TRUE(Anim().GetBool("Ground"));

    // 2 s later: hand-over and the battle-royale start.
    Advance(1.9);
    // Looking at 1.9 s and again from there on pins the delay from both sides: nothing happens
    // early, and the change comes at 2 s.
    EXPECT_FALSE(rig->ActiveSelf());
    EXPECT_EQ(FaderTarget(), 1.0f);
    ASSERT_TRUE(AdvanceUntil([&] { return rig->ActiveSelf(); }, 0.5));
    EXPECT_NEAR(Now() - landedAt, 2.0, 1.5 * frameSeconds);
    // Where the skydiver stands now: it may have slid a little since touching down.
    EXPECT_EQ(rig->transform().Position(), diver->transform().Position());
    EXPECT_LT(glm::distance(rig->transform().Position(), landing), 1.0f);
    EXPECT_LT(glm::distance(rig->transform().Up(), glm::vec3(0.0f, 1.0f, 0.0f)), 1e-4f) << "upright, only turned";
    EXPECT_FALSE(diver->gameObject().ActiveSelf());
    EXPECT_FALSE(cam->gameObject().ActiveSelf());
    EXPECT_FALSE(ui->gameObject().ActiveSelf());
    EXPECT_EQ(FaderTarget(), 0.0f) << "StartBattleRoyaleMode clears the cover";
    // The pending Droneeee call is the sign that StartBattleRoyaleMode ran. Other tests check that
    // it is absent to show that the match did not start.
    EXPECT_TRUE(manager->IsInvoking(&myGameManager::Droneeee));
    EXPECT_FALSE(gameplayUI->isOpen);
    EXPECT_FALSE(GetLog().Contains("death"));
}

TEST_F(SkyDiverTest, OnlyDiveStartsAboardAtTheDropPointWithTheJumpOfferedAndTheRotorTurning)
{
    Build(SkyDiver::GamePlayType::OnlyDive);
    Step();
    EXPECT_EQ(diver->currentState, States::Land);
    EXPECT_TRUE(GetLog().Contains("DropPoint"));
    EXPECT_EQ(heli->transform().Position(), DropPoint());
    EXPECT_EQ(diver->gameObject().Parent(), &heli->gameObject());
    EXPECT_LT(glm::distance(diver->transform().Position(), heli->playerHoldingPoint->transform().Position()), 1e-4f);
    EXPECT_TRUE(jumpButton->ActiveSelf()) << "offered at once";
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    EXPECT_FALSE(cam->Enabled());
    EXPECT_FALSE(diver->agent->Enabled());
    EXPECT_TRUE(heli->isOpen);

    glm::quat spun = wing->transform().LocalRotation();
    // Much longer than the 2.5 s a helicopter waits before climbing once Fly is called, so a
    // flight started by mistake would show in its position.
    Advance(8.0);
    EXPECT_EQ(heli->currentState, SkyDiverHelicopter::States::Idle) << "the helicopter never flies";
    EXPECT_EQ(heli->transform().Position(), DropPoint());
    EXPECT_TRUE(heli->isWingsRotate);
    EXPECT_NE(wing->transform().LocalRotation(), spun);
    EXPECT_EQ(diver->currentState, States::Land) << "parked until the jump";

    // A parachute press while parked changes the state and shows the steering, and nothing else runs.
    diver->ParachuteButton();
    EXPECT_EQ(diver->currentState, States::Parachute);
    EXPECT_TRUE(Active("Joystick"));
    EXPECT_TRUE(Active("UpDownSlider"));
    Advance(1.0);
    EXPECT_EQ(diver->currentState, States::Parachute);
    EXPECT_FALSE(parachute->ActiveSelf());
    // The parachute press left the state at Parachute, and a jump is still accepted from there.
    Click("JumpButton");
    EXPECT_EQ(diver->currentState, States::Jump);
}

TEST_F(SkyDiverTest, FreeFallIntoTheGroundIsDeathWithTheGameOverTwoSecondsLater)
{
    Build(SkyDiver::GamePlayType::OnlyDive);
    Step();
    const glm::vec3 playerAt = player->transform().Position();
    Click("JumpButton");
    ASSERT_TRUE(RunUntil(States::FreeFall, 1.0));
    ASSERT_TRUE(RunUntil(States::Land, 20.0));
    const double diedAt = Now();
    // The near view belongs to steering the parachute, so a free fall reaches the ground with this
    // flag still false. The camera also stays on the jump's follow point 0.
    EXPECT_FALSE(diver->isFocusOn);
    EXPECT_TRUE(diver->isOnGround);
    EXPECT_EQ(cam->target.Get(), followPoint[0]);
    // Counted rather than searched for, so that a death handled again on a later frame would fail.
    EXPECT_EQ(GetLog().Count("death"), 1u);
    EXPECT_EQ(GetLog().Count("Noparachute"), 1u);
    EXPECT_FALSE(heli->gameObject().ActiveSelf());
    EXPECT_FALSE(jumpButton->ActiveSelf());

    Advance(1.9);
    EXPECT_FALSE(gameplayUI->isOpen);
    ASSERT_TRUE(AdvanceUntil([&] { return gameplayUI->isOpen; }, 0.5));
    EXPECT_NEAR(Now() - diedAt, 2.0, 1.5 * frameSeconds);
    EXPECT_TRUE(status->GameFailed);

    // The match manager's hand-over never ran.
    Advance(3.0);
    // Compared with the position noted before the jump. On a parachute landing the player is moved
    // to the landing spot at touch-down, so this shows that step was skipped too.
    EXPECT_EQ(player->transform().Position(), playerAt);
    EXPECT_FALSE(safeAreas->ActiveSelf());
    EXPECT_FALSE(rig->ActiveSelf());
    EXPECT_TRUE(diver->gameObject().ActiveSelf());
    EXPECT_FALSE(manager->IsInvoking(&myGameManager::Droneeee));
}

TEST_F(SkyDiverTest, FallingPastTheEdgeOfTheGroundEndsAsALandingWithoutParachuteWithOrWithout)
{
    for (bool opened : {false, true}) {
        SCOPED_TRACE(opened ? "under the parachute" : "in free fall");
        test::ClearScene(world);
        // The first round's game-over view slowed the clock; a restart sets it back.
        world.SetTimeScale(1.0f);
        // The log keeps its lines when the scene is cleared, so the second round compares with the
        // count it started from.
        const std::size_t deaths = GetLog().Count("death");
        Build(SkyDiver::GamePlayType::OnlyDive);
        Step();
        // Beyond the ground's edge at x = 200, facing away from the map.
        heli->transform().SetPosition({230.0f, 30.0f, 0.0f});
        // The skydiver is already seated as the helicopter's child, so moving and turning the
        // helicopter also sets where the jump starts and which way it goes.
        heli->transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
        Click("JumpButton");
        ASSERT_TRUE(RunUntil(States::FreeFall, 1.0));
        if (opened) {
            Click("ParachuteButton");
            ASSERT_TRUE(RunUntil(States::ParachuteControl, 0.1));
        }
        // The drop from 30 to -40 is much slower under the parachute than in free fall, and the
        // long limit has to cover both rounds.
        ASSERT_TRUE(AdvanceUntil([&] { return diver->transform().Position().y < -40.0f; }, 120.0));
        EXPECT_NE(diver->currentState, States::Land) << "ten above the depth it still flies";
        ASSERT_TRUE(RunUntil(States::Land, 30.0)) << "the dive must end below the floor";
        const double diedAt = Now();
        const glm::vec3 at = diver->transform().Position();
        EXPECT_LT(at.y, -floor->fallOutDepth);
        // The check runs often enough that the skydiver is at most one unit below the depth when
        // the dive ends.
        EXPECT_GT(at.y, -floor->fallOutDepth - 1.0f) << "ended as soon as it was out";
        EXPECT_EQ(GetLog().Count("death"), deaths + 1);
        EXPECT_EQ(cam->target.Get(), followPoint[0]);
        EXPECT_FALSE(manager->IsInvoking(&myGameManager::Droneeee)) << "no hand-over";

        Advance(1.9);
        EXPECT_FALSE(gameplayUI->isOpen);
        ASSERT_TRUE(AdvanceUntil([&] { return gameplayUI->isOpen; }, 0.5));
        EXPECT_NEAR(Now() - diedAt, 2.0, 1.5 * frameSeconds);
        EXPECT_TRUE(status->GameFailed);
        EXPECT_FALSE(rig->ActiveSelf());
        Advance(2.0);
        // Exact equality after almost 4 s in all, so the body must be held still and not merely
        // slowed.
        EXPECT_EQ(diver->transform().Position(), at) << "held where it went out, not falling on";
    }
}

TEST_F(SkyDiverTest, AParachutePressInTheHangSkipsTheImpulseAndOneInTheJumpWaitIsLost)
{
    struct Case {
        const char* name;
        double pressAfter;
        States afterWaits;
        bool impulse;
    };
    // A press at 0.05 s falls in the hang, so the controller no longer finds Jump when the hang
    // ends and adds no impulse. A press at 0.2 s falls in the wait after the impulse, and the end
    // of that wait writes FreeFall over Parachute.
    for (const Case& c : {Case{"during the 0.1 s hang", 0.05, States::ParachuteControl, false},
                          Case{"during the 0.2 s wait", 0.2, States::FreeFall, true}}) {
        SCOPED_TRACE(c.name);
        Build(SkyDiver::GamePlayType::OnlyDive);
        Step();
        Click("JumpButton");
        Advance(c.pressAfter);
        diver->ParachuteButton();
        EXPECT_EQ(diver->currentState, States::Parachute);
        // Brings both cases to 0.45 s after the jump, past the two waits of 0.3 s together and the
        // controller's frame between them.
        Advance(0.45 - c.pressAfter);
        EXPECT_EQ(diver->currentState, c.afterWaits);
        // The jump goes along -x, hence the absolute value. The impulse gives about 16 before
        // drag, while the parachute's drive alone stays far below 5 in this time.
        EXPECT_EQ(std::fabs(body->Velocity().x) > 5.0f, c.impulse);
        test::ClearScene(world);
    }
}

TEST_F(SkyDiverTest, RepeatedJumpsKeepTheCameraOnTheLastFollowPoint)
{
    Build(SkyDiver::GamePlayType::OnlyDive);
    Step();
    for (int press = 1; press <= 5; ++press) {
        SCOPED_TRACE(press);
        Click("JumpButton");
        EXPECT_EQ(diver->currentState, States::Jump);
        // Presses 1 to 5 take the points 0, 1, 2, 3 and 3, while the index afterwards reads 1, 2,
        // 3, 3 and 3. Without the limit the fifth press would read past the four points.
        EXPECT_EQ(cam->target.Get(), followPoint[std::min(press - 1, 3)]);
        EXPECT_EQ(diver->cameraFollowIndex, std::min(press, 3));
        Advance(0.35);
        EXPECT_EQ(diver->currentState, States::FreeFall);
    }
}

TEST_F(SkyDiverTest, ASecondJumpAndParachuteTakeTheFarViewOnceAndStillLandAndHandOver)
{
    Build(SkyDiver::GamePlayType::OnlyDive);
    // The parachute's downward drive is proportional to verticalSpeed, so a larger value shortens
    // the glide.
    diver->verticalSpeed = 6.0f;
    Step();
    Click("JumpButton");
    ASSERT_TRUE(RunUntil(States::FreeFall, 1.0));
    Click("ParachuteButton");
    ASSERT_TRUE(RunUntil(States::ParachuteControl, 0.1));
    EXPECT_EQ(diver->cameraFollowIndex, 2);
    Advance(1.0);
    EXPECT_EQ(GetLog().Count("i am here"), 0u);

    // The jump button is still shown: a second jump from under the canopy takes the follow point at index 2 and
    // moves the index to 3, the last one, where it is held.
    Click("JumpButton");
    EXPECT_EQ(cam->target.Get(), followPoint[2]);
    EXPECT_EQ(diver->cameraFollowIndex, 3);
    ASSERT_TRUE(RunUntil(States::FreeFall, 1.0));
    Click("ParachuteButton");
    ASSERT_TRUE(RunUntil(States::ParachuteControl, 0.1));
    EXPECT_EQ(diver->cameraFollowIndex, 3) << "held at the last follow point";
    // High up with the index at 3 the first steered frame takes the ground-far branch: the far view and its line.
    Step();
    EXPECT_EQ(diver->cameraFollowIndex, 2);
    EXPECT_EQ(GetLog().Count("i am here"), 1u);
    // The switch, started with index 3, ends on follow point 3 and the slow ramp.
    Advance(0.6);
    EXPECT_EQ(cam->target.Get(), followPoint[3]);

    // Near the ground the near view comes back as on a first dive, and the landing hands over.
    ASSERT_TRUE(RunUntil(States::Land, 30.0));
    EXPECT_TRUE(diver->isFocusOn) << "a parachute landing";
    EXPECT_EQ(diver->cameraFollowIndex, 3);
    // Near the ground the index went back to 3, but the far branch needs the ground to be far as
    // well, so the line is not printed a second time.
    EXPECT_EQ(GetLog().Count("i am here"), 1u);
    EXPECT_EQ(GetLog().Count("death"), 0u);
    ASSERT_TRUE(AdvanceUntil([&] { return rig->ActiveSelf(); }, 2.5));
}

TEST_F(SkyDiverTest, ATargetLandingInCoverModeWalksToCoverAndNeverStartsTheFight)
{
    Build(SkyDiver::GamePlayType::OnlyDive);
    // The jump carries the skydiver some 15 units along -x from the seat at (38.5, 31, 40).
    TargetPatch(25.0f, 40.0f, 60.0f);
    GroundTarget& cover = CoverAt({20.0f, 0.0f, 44.0f});
    // Together with a landing on the target this selects the walk to cover; without it the
    // skydiver would not be sent to a GroundTarget.
    diver->isTargetCover = true;
    diver->verticalSpeed = 6.0f;
    Step();
    Click("JumpButton");
    ASSERT_TRUE(RunUntil(States::FreeFall, 1.0));
    Click("ParachuteButton");
    ASSERT_TRUE(RunUntil(States::Land, 30.0));
    // Checked first so that finding the controls hidden later means they were switched off for the
    // walk, and not that they were never shown.
    ASSERT_TRUE(ui->inputControls[0]->ActiveSelf()) << "the steering control, shown under the parachute";
    EXPECT_TRUE(diver->isTargetSuccess);
    EXPECT_EQ(FaderTarget(), 1.0f);

    // Just past the 2 s at which an ordinary landing hands over, so an inactive rig below shows
    // that the other path was taken.
    Advance(2.1);
    EXPECT_TRUE(diver->agent->Enabled());
    EXPECT_TRUE(diver->agent->HasPath());
    EXPECT_EQ(diver->groundCoverTarget.Get(), &cover) << "the scene's GroundTarget";
    EXPECT_EQ(cam->gameObject().Parent(), &diver->gameObject());
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(rig->ActiveSelf()) << "no hand-over at 2 s on the cover path";

    for (const Ref<GameObject>& control : ui->inputControls) {
        EXPECT_FALSE(control->ActiveSelf()) << control->Name() << ": steering hidden on the walk";
    }

    ASSERT_TRUE(AdvanceUntil([&] { return Anim().GetBool("Cover"); }, 15.0)) << "never reached cover";
    const double inCover = Now();
    EXPECT_LT(glm::length(Flat(diver->transform().Position() - cover.target->transform().Position())), 0.2f);
    // This is the screen fader, separate from the match fader that FaderTarget reads and that
    // stays opaque throughout the walk.
    Image& dip = *world.Find("ScreenFader", true)->GetComponent<Image>();
    const glm::vec4 untouched = dip.color;
    Advance(1.9);
    EXPECT_EQ(dip.color, untouched) << "no dip before 2 s in cover";
    // 1.9 + 0.6 = 2.5 s in cover, so the dip that begins at 2 s is half a second into its
    // one-second fade, and its alpha is about 0.5.
    Advance(0.6);
    EXPECT_TRUE(dip.gameObject().ActiveSelf());
    EXPECT_EQ(glm::vec3(dip.color), glm::vec3(0.0f)) << "the screen fader's dip to black runs";
    EXPECT_NEAR(dip.color.a, 0.5f, 0.05f) << "half way into its one-second fade";
    ASSERT_TRUE(AdvanceUntil([&] { return rig->ActiveSelf(); }, 4.0));
    EXPECT_NEAR(Now() - inCover, 3.0, 1.5 * frameSeconds) << "hand-over 1 s after the dip began";
    EXPECT_FALSE(diver->gameObject().ActiveSelf());
    EXPECT_EQ(FaderTarget(), 1.0f) << "the match fader stays opaque";
    EXPECT_FALSE(manager->IsInvoking(&myGameManager::Droneeee)) << "StartBattleRoyaleMode never ran";
}

// A skydiver alone over the ground, already steering its parachute: for the touch-down and obstacle rules.
class ParachuteFlightTest : public test::WorldFixture {
  protected:
    static constexpr int kGroundLayer = content::layers::kGround;

    // One fixed step a frame, so that each frame's forces show in the next frame's velocity.
    ParachuteFlightTest() { frameSeconds = 0.02f; }

    // The ground box is centred at y = -1 and is 2 high, so its top lies at 0 and height is the
    // distance of the feet above it. The capsule, centred at 0.9 and 1.8 high, ends at the feet as
    // well.
    SkyDiver& Diver(float height, States state = States::ParachuteControl)
    {
        GameObject& g = world.CreateGameObject("Ground");
        g.SetLayer(kGroundLayer);
        g.transform().SetPosition({0.0f, -1.0f, 0.0f});
        g.AddComponent<BoxCollider>().size = {100.0f, 2.0f, 100.0f};
        GameObject& d = world.CreateGameObject("SkyDiver");
        d.transform().SetPosition({0.0f, height, 0.0f});
        body = &d.AddComponent<Rigidbody>();
        body->useGravity = false;
        body->drag = 1.0f;
        auto& capsule = d.AddComponent<CapsuleCollider>();
        capsule.center = {0.0f, 0.9f, 0.0f};
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        d.AddComponent<Animator>();
        SkyDiver& diver = d.AddComponent<SkyDiver>();
        diver.hitLayer = LayerMask::Of(kGroundLayer);
        diver.currentState = state;
        for (int i = 0; i < 4; ++i) {
            GameObject& p = world.CreateGameObject("CameraPoint" + std::to_string(i), &d);
            p.transform().SetLocalPosition({0.0f, 1.0f + static_cast<float>(i), -3.0f});
            // The four points stand 3 behind the skydiver at heights 1 to 4, so no two share a
            // position and the camera tests can tell them apart.
            diver.cameraFollowTransform.emplace_back(p);
        }
        Input::Of(world).SetAxis(Input::kVertical, 0.0f);
        Step();
        // The controller's first frame runs inside this call. From a height of 0.1 the skydiver is
        // therefore already focused on the ground when Diver returns.
        diver.StartSequence(&SkyDiver::Controller);
        return diver;
    }
    GameObject& Wall(const glm::vec3& at, const glm::vec3& size)
    {
        GameObject& w = world.CreateGameObject("Wall");
        // The ground layer is the only one in the skydiver's hitLayer, so a wall on another layer
        // would go unnoticed by its rays.
        w.SetLayer(kGroundLayer);
        w.transform().SetPosition(at);
        w.AddComponent<BoxCollider>().size = size;
        return w;
    }

    Rigidbody* body = nullptr;
};

TEST_F(ParachuteFlightTest, TheTouchDownRayIsOnlyCastOnceTheGroundIsWithinEight)
{
    // 0.1 above the ground but not yet focused: this frame trusts the stored flag, the focus ray then finds the
    // ground, and only the next frame's touch-down ray lands.
    SkyDiver& diver = Diver(0.1f);
    EXPECT_EQ(diver.currentState, States::ParachuteControl);
    EXPECT_TRUE(diver.isFocusOn);
    EXPECT_FALSE(diver.isOnGround);
    Step();
    EXPECT_EQ(diver.currentState, States::Land);
    EXPECT_TRUE(diver.isOnGround);
}

TEST_F(ParachuteFlightTest, FromHighUpItDescendsWithoutTouchDownUntilTheGroundIsNear)
{
    SkyDiver& diver = Diver(10.0f);
    diver.verticalSpeed = 6.0f;
    bool wasFocused = false;
    double focusedAt = 0;
    // The clock limit ends the loop if the skydiver does not land, and the state check after the
    // loop then reports it.
    while (diver.currentState != States::Land && Now() < 20.0) {
        float height = diver.transform().Position().y;
        if (!wasFocused && diver.isFocusOn) {
            wasFocused = true;
            focusedAt = Now();
            EXPECT_LE(height, 8.0f);
        }
        if (height > 8.0f) {
            EXPECT_FALSE(diver.isFocusOn);
            EXPECT_FALSE(diver.isOnGround);
        }
        Step();
    }
    EXPECT_EQ(diver.currentState, States::Land);
    EXPECT_TRUE(wasFocused);
    EXPECT_GT(Now(), focusedAt);
    EXPECT_LT(diver.transform().Position().y, 0.25f);
}

TEST_F(ParachuteFlightTest, AnObstacleAheadSwitchesGravityOnAndStopsTheForwardDrive)
{
    struct Case {
        const char* name;
        glm::vec3 wallAt;
        glm::vec3 wallSize;
        bool blocked;
    };
    // The skydiver's feet are at y = 20; rays go 1 along +z from the feet and from 1 higher.
    for (const Case& c : {Case{"wall at the feet", {0.0f, 20.0f, 0.9f}, {4.0f, 0.4f, 0.2f}, true},
                          Case{"wall only one higher", {0.0f, 21.0f, 0.9f}, {4.0f, 0.4f, 0.2f}, true},
                          Case{"wall beyond reach", {0.0f, 20.0f, 1.6f}, {4.0f, 4.0f, 0.2f}, false}}) {
        SCOPED_TRACE(c.name);
        SkyDiver& diver = Diver(20.0f);
        GameObject& wall = Wall(c.wallAt, c.wallSize);
        // Held in place, so that every frame asks again from the same spot.
        for (int i = 0; i < 6; ++i) {
            diver.transform().SetPosition({0.0f, 20.0f, 0.0f});
            // Clearing the speed leaves only what the last frame's forces gave, so the checks
            // below do not see a sum over several frames.
            body->SetVelocity(glm::vec3(0.0f));
            Step();
        }
        EXPECT_EQ(body->useGravity, c.blocked);
        EXPECT_EQ(body->Velocity().z > 0.0f, !c.blocked) << "forward drive only in the clear";
        // One step of 0.02 under a gravity of 9.81 adds about -0.196, while a parachute descent of
        // 1.4 adds only -0.028, so -0.1 lies clearly between them.
        EXPECT_EQ(body->Velocity().y < -0.1f, c.blocked) << "gravity's pull, beyond the parachute's drive";

        // Taken away: gravity off again and the drive back.
        wall.SetActive(false);
        diver.transform().SetPosition({0.0f, 20.0f, 0.0f});
        body->SetVelocity(glm::vec3(0.0f));
        // Two frames: the first lets the rays find the way clear and switch gravity off, the
        // second shows the returned drive in the velocity.
        Step(2);
        EXPECT_FALSE(body->useGravity);
        EXPECT_GT(body->Velocity().z, 0.0f);
        test::ClearScene(world);
    }
}

TEST_F(ParachuteFlightTest, EachDiveStateDrivesTheBodyByItsOwnForces)
{
    struct Case {
        const char* name;
        States state;
        float height;
        float drive;
        float descent;
        glm::vec3 velocity;
    };
    // From rest, without drag, over one fixed step of 0.02: the velocity one frame's forces leave is
    // force / mass * 0.02, whatever the mass (2 here, so that a force that forgets the mass shows).
    const Case cases[] = {
        // forward * mass * 100 * jumpForce (8), and -up * mass * 10 * jumpForce.
        {"jump impulse", States::Jump, 20.0f, 0.0f, 1.4f, {0.0f, -1.6f, 16.0f}},
        // -up * mass * freeFallExtraForce (15), forward * mass * drive * 15 / 5.
        {"free fall", States::FreeFall, 20.0f, 0.0f, 1.4f, {0.0f, -0.3f, 0.0f}},
        {"free fall with a drive", States::FreeFall, 20.0f, 0.5f, 1.4f, {0.0f, -0.3f, 0.03f}},
        // -up * mass * verticalSpeed, halved within 8 of the ground; forward * mass * 0.25 (no input) * 5.
        {"parachute, ground far", States::ParachuteControl, 20.0f, 0.0f, 1.4f, {0.0f, -0.028f, 0.025f}},
        {"parachute, ground near", States::ParachuteControl, 5.0f, 0.0f, 1.4f, {0.0f, -0.014f, 0.025f}},
        {"parachute, full descent", States::ParachuteControl, 20.0f, 0.0f, 6.0f, {0.0f, -0.12f, 0.025f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ClearScene(world);
        Input::Of(world).SetAxis(Input::kVertical, 0.0f);
        // Built parked, so that nothing drives the body before the case's state begins.
        SkyDiver& diver = Diver(c.height, States::Land);
        // Mass and drag are changed while the skydiver is parked in Land, so no force has acted
        // under the old values.
        body->mass = 2.0f;
        body->drag = 0.0f;
        body->SetVelocity(glm::vec3(0.0f));
        // Free fall uses this value as it stands. Steering the parachute works it out anew from
        // the input, so the parachute cases give 0 here and still move forward by 0.25.
        diver.horizontalValue = c.drive;
        diver.verticalSpeed = c.descent;
        diver.currentState = c.state;
        // Starts the controller afresh in the case's state and runs its first frame at once; the
        // Step below then turns those forces into velocity.
        diver.StartSequence(&SkyDiver::Controller);
        Step();
        // The jump gives 100 * 8 * 0.02 = 16 forward and 10 * 8 * 0.02 = 1.6 down. The near
        // parachute gives 1.4 / 2 * 0.02 = 0.014 down and 0.25 * 5 * 0.02 = 0.025 forward.
        const glm::vec3 v = body->Velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(v.y, c.velocity.y, 1e-4f);
        EXPECT_NEAR(v.z, c.velocity.z, 1e-4f);
    }
}

TEST_F(ParachuteFlightTest, TheCameraChasesSlowerTheFasterTheDescentAndChangesViewNearTheGround)
{
    GameObject& camera = world.CreateGameObject("AutoCam");
    FollowCamera& cam = camera.AddComponent<FollowCamera>();
    SkyDiver& diver = Diver(20.0f);
    // The expected speeds are 14.3, 12 and 14. The negative descent shows that its size counts and
    // not its sign, which would give 16.
    for (float descent : {1.4f, 6.0f, -2.0f}) {
        SCOPED_TRACE(descent);
        diver.verticalSpeed = descent;
        Step();
        EXPECT_FLOAT_EQ(cam.moveSpeed, 15.0f - 0.5f * std::fabs(descent));
    }
    // While a speed ramp runs it has the camera's speed to itself.
    diver.StartSequence(&SkyDiver::CameraSpeed, 1.0f);
    Step(3);
    // The ramp goes up from 0.1 by 0.02 a frame, so it is still below 0.2 here. If the descent
    // rule also wrote the speed, it would stand at 14.
    EXPECT_LT(cam.moveSpeed, 1.0f);

    // Ground near, as the first parachute opening leaves the index: the near view, at a fast ramp.
    diver.cameraFollowIndex = 2;
    diver.transform().SetPosition({0.0f, 5.0f, 0.0f});
    Step();
    EXPECT_EQ(diver.cameraFollowIndex, 3);
    EXPECT_EQ(cam.target.Get(), diver.cameraFollowTransform[2].Get());
    EXPECT_EQ(GetLog().Count("i am here"), 0u);
    Step(10);
    // Eleven gains, one in the frame that started the ramp and ten from the steps after it: 0.1 +
    // 11 * 5 * 0.02 = 1.2.
    EXPECT_NEAR(cam.moveSpeed, 0.1f + 11.0f * 5.0f * frameSeconds, 1e-3f) << "the ramp at 5 restarted";

    // The ground far again: back to the far view, the index back to 2, and the line the design prints.
    diver.transform().SetPosition({0.0f, 20.0f, 0.0f});
    Step();
    EXPECT_EQ(diver.cameraFollowIndex, 2);
    EXPECT_EQ(cam.target.Get(), diver.cameraFollowTransform[1].Get());
    EXPECT_EQ(GetLog().Count("i am here"), 1u);
    EXPECT_TRUE(diver.isSpeedLerp);
    Step();
    // The far branch needs the index at 3 and has just set it to 2, so the next far frame passes
    // it by.
    EXPECT_EQ(GetLog().Count("i am here"), 1u) << "once, not every far frame";
}

TEST_F(ParachuteFlightTest, TouchDownShakesTheNearFollowPoint)
{
    SkyDiver& diver = Diver(0.1f);
    GameObject& point = *diver.cameraFollowTransform[2];
    // Noted before the touch-down, since the shake moves this point, not the camera itself, and
    // later offsets are measured from here.
    const glm::vec3 rest = point.transform().LocalPosition();
    ASSERT_TRUE(AdvanceUntil([&] { return diver.currentState == States::Land; }, 1.0));
    EXPECT_TRUE(diver.IsSequenceRunning(&SkyDiver::ShakeCameraControl));
    EXPECT_EQ(diver.cameraTransform.Get(), &point);
    Step();
    EXPECT_NE(point.transform().LocalPosition(), rest);
    EXPECT_LE(glm::distance(point.transform().LocalPosition(), rest), diver.shakeAmount + 1e-6f);
}

// Camera, effects and steering on a skydiver standing still, with its follow camera.
class SkyDiverCameraTest : public test::WorldFixture {
  protected:
    // The skydiver gets no Rigidbody, on which the last test depends, and starts in Land, so the
    // controller does not fly it while the tests call its methods directly.
    SkyDiverCameraTest()
    {
        GameObject& camera = world.CreateGameObject("AutoCam");
        cam = &camera.AddComponent<FollowCamera>();
        GameObject& d = world.CreateGameObject("SkyDiver");
        d.AddComponent<Animator>();
        diver = &d.AddComponent<SkyDiver>();
        diver->currentState = States::Land;
        for (int i = 0; i < 4; ++i) {
            GameObject& p = world.CreateGameObject("CameraPoint" + std::to_string(i), &d);
            p.transform().SetLocalPosition({0.0f, 1.0f + static_cast<float>(i), -3.0f});
            diver->cameraFollowTransform.emplace_back(p);
        }
        flyer = &world.CreateGameObject("FlyerEffect", &d);
        flyer->SetActive(false);
        diver->flayerEffect = *flyer;
        Step();
    }
    bool Ramping() const { return diver->IsSequenceRunning(&SkyDiver::CameraSpeed); }

    FollowCamera* cam = nullptr;
    SkyDiver* diver = nullptr;
    GameObject* flyer = nullptr;
};

TEST_F(SkyDiverCameraTest, TheSpeedRampTakesItsTimeAndShowsTheFlyerOnlyInFreeFall)
{
    struct Case {
        float multiplier;
        double seconds;
        States state;
        bool flyerShown;
    };
    // The ramp runs from 0.1 to 15, so at 5 a second it takes 14.9 / 5 = 2.98 s and at 1 a second
    // 14.9 s. The second case passes the speed at which the flyer would appear, but the state is
    // not FreeFall.
    for (const Case& c :
         {Case{5.0f, 2.98, States::FreeFall, true}, Case{1.0f, 14.9, States::ParachuteControl, false}}) {
        SCOPED_TRACE(c.multiplier);
        diver->currentState = c.state;
        flyer->SetActive(false);
        // Switched off beforehand to show that starting the ramp turns the camera on by itself.
        cam->SetEnabled(false);
        const double start = Now();
        diver->StartSequence(&SkyDiver::CameraSpeed, c.multiplier);
        EXPECT_TRUE(cam->Enabled());
        EXPECT_TRUE(diver->isSpeedLerp);
        double flyerAt = -1;
        while (Ramping() && Now() - start < 20.0) {
            // A gain may carry the speed past 15 by at most one frame's share before the ramp sets
            // it to exactly 15 at its end.
            EXPECT_LE(cam->moveSpeed, 15.0f + c.multiplier * frameSeconds);
            Step();
            if (flyerAt < 0 && flyer->ActiveSelf()) {
                flyerAt = Now() - start;
            }
        }
        EXPECT_NEAR(Now() - start, c.seconds, 1.5 * frameSeconds);
        EXPECT_FALSE(diver->isSpeedLerp);
        EXPECT_EQ(cam->moveSpeed, 15.0f);
        EXPECT_EQ(flyerAt >= 0, c.flyerShown);
        if (c.flyerShown) {
            EXPECT_NEAR(flyerAt, 0.38, 1.5 * frameSeconds);
        }
    }
}

TEST_F(SkyDiverCameraTest, ARampStartedAgainReplacesTheRunningOne)
{
    diver->StartSequence(&SkyDiver::CameraSpeed, 5.0f);
    Advance(1.0);
    diver->StartSequence(&SkyDiver::CameraSpeed, 1.0f);
    Step();
    // After a second at the fast rate the speed was above 5, so a value below 0.2 can only come
    // from a new start.
    EXPECT_LT(cam->moveSpeed, 0.2f) << "from 0.1 again, at the slower rate";
    Advance(10.0);
    // The first ramp would have finished after 2.98 s and cleared this flag. The slower one needs
    // 14.9 s and is still on its way after 10.
    EXPECT_TRUE(diver->isSpeedLerp);
}

TEST_F(SkyDiverCameraTest, TheLandingShakeEndsAfterItsLengthWithinItsRadius)
{
    GameObject& point = *diver->cameraFollowTransform[2];
    const glm::vec3 rest = point.transform().LocalPosition();
    diver->ShakeCamera();
    EXPECT_EQ(diver->cameraTransform.Get(), &point);
    float furthest = 0.0f;
    while (diver->IsSequenceRunning(&SkyDiver::ShakeCameraControl) && Now() < 5.0) {
        furthest = std::max(furthest, glm::distance(point.transform().LocalPosition(), rest));
        Step();
    }
    // The clock already stands one frame in, because the fixture's constructor stepped once, hence
    // the added kFrame on the 2 s shake.
    EXPECT_NEAR(Now(), 2.0 + kFrame, 1.5 * frameSeconds);
    EXPECT_GT(furthest, 0.0f);
    EXPECT_LE(furthest, 0.1f + 1e-6f);
    const glm::vec3 left = point.transform().LocalPosition();
    EXPECT_LE(glm::distance(left, rest), 0.1f + 1e-6f);
    Advance(0.5);
    EXPECT_EQ(point.transform().LocalPosition(), left) << "the last offset stays";
}

TEST_F(SkyDiverCameraTest, MoveDrivesForwardByTheVerticalInputAndTurnsByTheHorizontal)
{
    struct Case {
        float y;
        float drive;
    };
    // Zero input is a case of its own and glides at 0.25, while even a slight pull back of -0.01
    // stops the drive. Forward input is passed through unchanged.
    for (const Case& c :
         {Case{0.0f, 0.25f}, Case{-0.01f, 0.0f}, Case{-1.0f, 0.0f}, Case{0.6f, 0.6f}, Case{1.0f, 1.0f}}) {
        SCOPED_TRACE(c.y);
        diver->Move(0.0f, c.y);
        EXPECT_EQ(diver->horizontalValue, c.drive);
    }

    // Side input rolls, reports "X" and keeps turning the heading while held.
    diver->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    float lastYaw = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        diver->Move(1.0f, 0.0f);
        Step();
        float yaw = diver->transform().EulerAngles().y;
        // The yaw has to grow on every frame, so the 120 frames must stay short of a full turn,
        // where the reported angle would wrap back to 0.
        ASSERT_GT(yaw, lastYaw) << "frame " << frame;
        lastYaw = yaw;
    }
    EXPECT_EQ(diver->anim->GetFloat("X"), 1.0f);
    EXPECT_GT(diver->transform().EulerAngles().z, 1.0f) << "rolled toward the tilt angle";
}

TEST_F(SkyDiverCameraTest, TheParachuteSwitchLooksAtTheAnchorThenChasesItsPointAtTheSlowRamp)
{
    // Opened while the free-fall ramp still runs: the switch ends it with its own ramp at 1 a second.
    diver->currentState = States::FreeFall;
    diver->StartSequence(&SkyDiver::CameraSpeed, 5.0f);
    Advance(0.5);
    diver->currentState = States::ParachuteControl;
    // The camera is switched off and its speed zeroed within this call, but the new target waits
    // until the look-at of 0.5 s has ended.
    diver->SwitchCamera(1, 0.5f);
    EXPECT_FALSE(cam->Enabled());
    EXPECT_EQ(cam->moveSpeed, 0.0f);
    EXPECT_TRUE(diver->isLookAt);
    EXPECT_EQ(diver->followIndex, 1);
    EXPECT_TRUE(diver->anim->GetBool("Parachute"));
    const double pressed = Now();
    ASSERT_TRUE(AdvanceUntil([&] { return !diver->isLookAt; }, 1.0));
    EXPECT_NEAR(Now() - pressed, 0.5, 1.5 * frameSeconds);
    EXPECT_EQ(cam->target.Get(), diver->cameraFollowTransform[1].Get());
    EXPECT_TRUE(cam->Enabled());
    EXPECT_TRUE(Ramping());
    const float from = cam->moveSpeed;
    EXPECT_LT(from, 0.2f) << "from 0.1 again";
    Advance(1.0);
    // A gain of 1 over one second shows the slow ramp is alone; with the free-fall ramp still
    // running the gain would be at least 5.
    EXPECT_NEAR(cam->moveSpeed - from, 1.0f, 1e-3f) << "at multiplier 1";
}

TEST_F(SkyDiverCameraTest, TheHandOverPutsThePlayerAtTheLandingSpotTurnedToTheSkydiversHeadingOnly)
{
    GameObject& player = world.CreateGameObject("Player");
    player.transform().SetEulerAngles({0.0f, 200.0f, 0.0f});
    player.SetActive(false);
    // The three lists are separate duties: switching on, placing and turning. The player is in all
    // of them, so one call to NextController has to do all three to it.
    diver->ActiveOrDeactiveObjs = {Ref<GameObject>(player)};
    diver->PostionObjects = {Ref<GameObject>(player)};
    diver->RotationObjects = {Ref<GameObject>(player)};
    // Still pitched and rolled by the last steering, as a canopy lands.
    diver->transform().SetPosition({12.0f, 0.1f, -7.0f});
    diver->transform().SetEulerAngles({8.0f, 37.0f, -5.0f});
    diver->NextController(true);
    EXPECT_TRUE(player.ActiveSelf());
    EXPECT_EQ(player.transform().Position(), glm::vec3(12.0f, 0.1f, -7.0f));
    const float yaw = glm::radians(37.0f);
    // A yaw of 37 degrees gives a forward of about (0.60, 0, 0.80). The zero height and the
    // upright check after it show that the pitch of 8 and the roll of -5 are left behind.
    EXPECT_LT(glm::distance(player.transform().Forward(), glm::vec3(std::sin(yaw), 0.0f, std::cos(yaw))), 1e-4f);
    EXPECT_LT(glm::distance(player.transform().Up(), glm::vec3(0.0f, 1.0f, 0.0f)), 1e-4f) << "upright";
    EXPECT_FALSE(cam->gameObject().ActiveSelf());
    EXPECT_FALSE(diver->gameObject().ActiveSelf());
}

TEST_F(SkyDiverCameraTest, ObjectLookAtTurnsTheCameraAndAnEmptyFlyerEffectIsNothing)
{
    GameObject& thing = world.CreateGameObject("Thing");
    thing.transform().SetPosition({10.0f, 0.0f, 0.0f});
    diver->ObjectLookAt(&thing.transform());
    EXPECT_NEAR(glm::distance(cam->transform().Forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
    // Nothing is checked afterwards; the point is that a null target can be passed without a
    // crash.
    diver->ObjectLookAt(nullptr);

    diver->flayerEffect.Reset();
    diver->FlayerEffect(true);
    EXPECT_FALSE(flyer->ActiveSelf());
}

TEST_F(SkyDiverCameraTest, WithoutARigidBodyTheJumpOnlySaysSoAndTheParachuteIsIgnored)
{
    // The fixture adds no Rigidbody, so the jump stops at its log line and both presses leave the
    // state at Land, with no controller started.
    diver->JumpButton();
    EXPECT_TRUE(GetLog().Contains("Rigidbody missing"));
    EXPECT_EQ(diver->currentState, States::Land);
    diver->ParachuteButton();
    EXPECT_EQ(diver->currentState, States::Land);
    EXPECT_FALSE(diver->IsSequenceRunning(&SkyDiver::Controller));
}

} // namespace
} // namespace dz
