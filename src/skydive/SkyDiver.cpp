/*
 * Takes the skydiver from the start of the scene to the hand-over on the ground. `Controller` runs
 * one step of `currentState` per pass, and a step moves the state on when its condition is met;
 * reaching Land ends the sequence. That happens twice in a dive: once aboard the helicopter, after
 * which JumpButton starts a second run from Hang, and once at touch-down. OnGround then picks the
 * ending by `isFocusOn`: ChangeController for a landing under the parachute, a delayed loss
 * otherwise. The raycasts set the flags these choices rest on, and the camera part works on the
 * same fields.
 */
#include "skydive/SkyDiver.hpp"

#include "hud/UIController.hpp"
#include "match/StatusBar.hpp"
#include "match/WorldFloor.hpp"
#include "match/myGameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/camera/FollowCamera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/math/Rotation.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "shared/ScreenFader.hpp"
#include "skydive/GroundTarget.hpp"
#include "skydive/SkyDiverHelicopter.hpp"
#include "skydive/SkyDiverUI.hpp"

#include <glm/geometric.hpp>

namespace dz {

// A cached reference whose object is gone reads as null, so the same test covers the first call
// and a destroyed skydiver. A failed search stores null, and the next call searches again.
SkyDiver* SkyDiver::Instance(World& world)
{
    Ref<SkyDiver>& cached = cached_(world);
    SkyDiver* diver = cached.Get();
    if (diver == nullptr) {
        diver = world.FindObjectOfType<SkyDiver>(true);
        cached = diver;
    }
    return diver;
}

void SkyDiver::Start()
{
    anim = GetComponent<Animator>();
    rb = GetComponent<Rigidbody>();
    agent = GetComponent<NavMeshAgent>();
    autoCam = GetWorld().FindObjectOfType<FollowCamera>();
    floor_ = WorldFloor::Instance(GetWorld());
    // A skydiver placed in a scene with another state set gets no sequence here; JumpButton can
    // still start one.
    if (currentState == States::Idle) {
        StartSequence(&SkyDiver::Controller);
    }
    // Switches the hand-over objects off for the length of the dive. With false, NextController
    // returns before it moves anything or hides the skydiver.
    NextController(false);
}

void SkyDiver::JumpButton()
{
    Rigidbody* body = rb.Get();
    if (body == nullptr) {
        GetLog().Info("Rigidbody missing");
        return;
    }
    body->isKinematic = false;
    currentState = States::Hang;
    // A new run is needed because the earlier one ended when the state became Land. The state is
    // set to Hang first, so the new run begins there and does not end at once.
    StartSequence(&SkyDiver::Controller);
}

void SkyDiver::ParachuteButton()
{
    if (!rb) {
        return;
    }
    // No sequence is started: the run that drives the free fall picks the new state up on its next
    // pass.
    currentState = States::Parachute;
    TellUI(States::Parachute);
    JumpAniamtion(false);
}

// Leaves `currentState` alone: only the controls switch to their Hang layout, while the state
// stays as it was until JumpButton. The controls are searched for here, not just read from the
// registered reference, so that they are found even if they never registered.
void SkyDiver::ReadyForJump()
{
    camera_.TakeJumpPose();
    SkyDiverUI* ui = FindUI();
    if (SkyDiverHelicopter* heli = heliController.Get()) {
        if (GameObject* ladder = heli->ladder.Get()) {
            ladder->SetActive(false);
        }
    }
    if (ui != nullptr) {
        ui->ChangeUI(States::Hang);
    }
}

Sequence SkyDiver::Controller()
{
    for (;;) {
        // Tested before the state's own step, so nothing more is driven once the skydiver is below
        // the floor. OnGround has set Land by then, and this run simply ends.
        if (FellOutOfWorld()) {
            co_return;
        }
        switch (currentState) {
        case States::Idle: IdleState(); break;
        case States::GetHeli: GetHeliState(); break;
        case States::OnHeli: OnHeliState(); break;
        case States::Hang:
            HangState();
            // HangState has already set Jump, so the impulse comes on the pass after this wait,
            // with the camera held still in between.
            co_await WaitSeconds(0.1f);
            break;
        case States::Jump:
            JumpForces();
            // Leaves the impulse 0.2 seconds to act before EndJump freezes the rotation and free
            // fall begins.
            co_await WaitSeconds(0.2f);
            EndJump();
            break;
        case States::FreeFall: FreeFallState(); break;
        case States::Parachute: ParachuteState(); break;
        case States::ParachuteControl: ParachuteControlState(); break;
        case States::Land: break;
        }
        // Tested after the step, so a step that sets Land ends the run in the same frame, without
        // another wait.
        if (currentState == States::Land) {
            co_return;
        }
        co_await NextFrame();
    }
}

// Runs for one pass and chooses between the two openings. The walk goes on to GetHeli; the dive
// from aboard places everything at once and goes straight to Land, where it waits for JumpButton.
void SkyDiver::IdleState()
{
    camera_.Detach();
    // Looked up now if it never registered, so that the rotor turns and the door opens all the same.
    SkyDiverHelicopter* heli = FindHelicopter();
    if (heli != nullptr) {
        heli->WingsRotation(true);
    }

    if (gamePlayeType == GamePlayType::GetHelicopterAndDive) {
        camera_.StartAtDiver(heli);
        isOnGround = true;
        GroundAnimation(true);
        if (NavMeshAgent* walker = agent.Get()) {
            walker->SetEnabled(true);
        }
        camera_.FollowWalk();
        currentState = States::GetHeli;
        if (Rigidbody* body = rb.Get()) {
            // The navigation agent moves the skydiver during the walk, so the body is made
            // kinematic to keep physics from moving it too.
            body->isKinematic = true;
        }
        NavMeshAgent* walker = agent.Get();
        GameObject* ladder = heli != nullptr ? heli->ladder.Get() : nullptr;
        if (walker != nullptr && ladder != nullptr) {
            walker->SetDestination(ladder->transform().Position());
        }
        VerticalAnimation(1.0f);
        TellUI(States::GetHeli);
        return;
    }

    // Aboard at the drop point from the start.
    if (Rigidbody* body = rb.Get()) {
        body->useGravity = false;
        body->isKinematic = true;
    }
    isOnGround = false;
    if (NavMeshAgent* walker = agent.Get()) {
        walker->SetEnabled(false);
    }
    camera_.SetEnabled(false);
    GroundAnimation(false);
    if (heli != nullptr) {
        heli->OpenDoor(true);
    }
    camera_.SetMoveSpeed(0.0f);
    if (heli == nullptr) {
        GetLog().Warning("SkyDiver: no helicopter in the scene; the dive starts where the skydiver stands");
    } else {
        // From here the order matters: the helicopter goes to its drop position first, then the
        // skydiver is parented to it, and only then is the holding point read, so that position
        // and local rotation are those after the move.
        hangingTrans = heli->playerHoldingPoint;
        myGameManager* manager = myGameManager::Instance(GetWorld()).Get();
        if (GameObject* drop = manager != nullptr ? manager->GetRandomHeliPos() : nullptr) {
            GetLog().Info(drop->Name());
            heli->transform().SetPosition(drop->transform().Position());
            heli->transform().SetLocalRotation(drop->transform().LocalRotation());
        }
        transform().SetParent(&heli->transform());
        if (GameObject* hang = hangingTrans.Get()) {
            transform().SetPosition(hang->transform().Position());
            transform().SetLocalRotation(hang->transform().LocalRotation());
        }
    }
    ReadyForJump();
    // Ends this run without OnGround: nothing has landed, the skydiver just hangs until JumpButton
    // sets Hang.
    currentState = States::Land;
}

void SkyDiver::GetHeliState()
{
    // Until the stairs are within `forwardHitDistance` straight ahead, nothing changes and the
    // test is repeated on the next frame.
    if (!IsRaycastHitGround(forwardHitDistance, heliStairsLayer, transform().Position(), transform().Forward())) {
        return;
    }
    SkyDiverHelicopter* heli = heliController.Get();
    if (heli != nullptr) {
        heli->OpenDoor(true);
    }
    currentState = States::OnHeli;
    if (Animator* animator = anim.Get()) {
        animator->speed = 1.0f;
        animator->applyRootMotion = false;
    }
    if (heli != nullptr) {
        hangingTrans = heli->playerHoldingPoint;
        transform().SetParent(&heli->transform());
    }
    camera_.RideAboard(heli);
    if (NavMeshAgent* walker = agent.Get()) {
        // The agent must be off before the skydiver is moved by hand in OnHeliState, or it would
        // keep steering the same transform.
        walker->SetEnabled(false);
    }
    if (Rigidbody* body = rb.Get()) {
        body->useGravity = false;
        body->isKinematic = true;
    }
    if (heli != nullptr) {
        heli->Fly();
    }
    TellUI(States::OnHeli);
}

// Slides the skydiver to the holding point at 3 units per second, whatever the distance, since the
// distance cancels out of the step. With 1.5 units to go and a frame of 0.02 seconds, t is 0.02 /
// 1.5 * 3 = 0.04, a step of 0.06 units. Once 0.06 units or less remain, t reaches 1 and the seat
// is taken.
void SkyDiver::OnHeliState()
{
    SkyDiverHelicopter* heli = heliController.Get();
    GameObject* hang = hangingTrans.Get();
    if (heli == nullptr || hang == nullptr) {
        return;
    }
    float dt = Time().DeltaTime();
    camera_.WatchBoarding(*heli, dt);

    glm::vec3 p = transform().Position();
    glm::vec3 goal = hang->transform().Position();
    float t = Clamp01(dt / glm::distance(p, goal) * 3.0f);
    // Within one step, land on the seat itself: p + (goal - p) need not come out as goal in floating point.
    // The position set is compared, not the one read back through the helicopter's matrices.
    glm::vec3 next = t >= 1.0f ? goal : p + (goal - p) * t;
    transform().SetPosition(next);
    if (next != goal) {
        return;
    }
    // Ends the run for the rest of the flight. The next one starts from JumpButton, after
    // ReadyForJump has brought up its controls.
    currentState = States::Land;
    isOnGround = false;
    GroundAnimation(false);
    transform().SetLocalRotation(hang->transform().LocalRotation());
    TellUI(States::Land);
}

void SkyDiver::HangState()
{
    if (Rigidbody* body = rb.Get()) {
        // A kinematic body ignores forces, so it has to be released before JumpForces gives the
        // impulse.
        body->isKinematic = false;
    }
    if (NavMeshAgent* walker = agent.Get()) {
        walker->SetEnabled(false);
    }
    camera_.FollowJump();
    currentState = States::Jump;
    TellUI(States::Jump);
    JumpAniamtion(true);
}

void SkyDiver::JumpForces()
{
    camera_.SetEnabled(true);
    steering_.JumpImpulse();
}

void SkyDiver::EndJump()
{
    // With a factor of 5 and the default camera speed of 15, the ramp from 0.1 takes about 3
    // seconds. It switches the free-fall effect on only while the state is FreeFall, which is set
    // just below.
    StartSequence(&SkyDiver::CameraSpeed, 5.0f);
    if (Rigidbody* body = rb.Get()) {
        body->freezeRotation = true;
    }
    currentState = States::FreeFall;
    TellUI(States::FreeFall);
}

// Touching ground in this state is the landing without parachute. Nothing here sets `isFocusOn`,
// so with the flag at its default OnGround goes on to the loss.
void SkyDiver::FreeFallState()
{
    isOnGround = IsRaycastHitGround(groundHitDistance, hitLayer, transform().Position(), -transform().Up());
    if (isOnGround) {
        OnGround();
        GetLog().Info("Noparachute");
        return;
    }
    steering_.FreeFallDrive();
}

// Passes once between the button and the steered descent, so the camera switch starts a single
// time. The rotation frozen in EndJump is released here, before steering begins.
void SkyDiver::ParachuteState()
{
    if (Rigidbody* body = rb.Get()) {
        body->freezeRotation = false;
    }
    FlayerEffect(false);
    SwitchCamera(cameraFollowIndex, 0.5f);
    // The switch above took its own copy of the index, so advancing it now does not change where
    // the camera goes. From a start of 0, FollowJump left 1, the switch uses 1, and 2 remains, the
    // value GroundProximityView waits for.
    cameraFollowIndex = camera_.NextFollowIndex(cameraFollowIndex);
    currentState = States::ParachuteControl;
    TellUI(States::ParachuteControl);
}

// Works with two rays downward: a long one (`focusHitDistance`, 8 by default) that tells the
// ground is near, and a short one (`groundHitDistance`, 0.2) that tells it is touched. The long
// one is cast at the end of a pass, so the short one is first cast on the pass after it hits.
void SkyDiver::ParachuteControlState()
{
    glm::vec3 down = -transform().Up();
    // Far from the ground the touch-down ray is not cast at all: the flag from before stands.
    if (isFocusOn) {
        isOnGround = IsRaycastHitGround(groundHitDistance, hitLayer, transform().Position(), down);
    }
    if (isOnGround) {
        // Must be settled before OnGround, which starts ChangeController; that sequence reads the
        // flag to choose between cover and hand-over.
        isTargetSuccess = IsRaycastHitGround(groundHitDistance, targetLayer, transform().Position(), down);
        OnGround();
        return;
    }

    UseInputs();
    // Taken again because steering may have tilted the skydiver since the first reading, and both
    // the ray and the drive should use the new attitude.
    down = -transform().Up();
    isFocusOn = IsRaycastHitGround(focusHitDistance, hitLayer, transform().Position(), down);
    camera_.GroundProximityView();
    camera_.FollowDescent();
    steering_.ParachuteDrive(down);
}

// The common end of free fall, descent and a fall out of the world. Callers set `isOnGround` and
// `isFocusOn` first: the first decides animation, gravity and parachute, the second the ending.
void SkyDiver::OnGround()
{
    ShakeCamera();
    transform().SetParent(nullptr);
    FlayerEffect(false);
    GroundAnimation(isOnGround);
    currentState = States::Land;
    TellUI(States::Land);
    Rigidbody* body = rb.Get();
    if (body != nullptr && isOnGround) {
        body->useGravity = true;
    }
    if (SkyDiverHelicopter* heli = heliController.Get()) {
        heli->gameObject().SetActive(false);
    }
    effects_.ShowParachute(!isOnGround);

    // True only after the long ray of the descent has met the ground, which marks a landing under
    // the parachute.
    if (isFocusOn) {
        if (myGameManager* manager = myGameManager::Instance(GetWorld()).Get()) {
            manager->SetFader(1.0f, 0.2f);
            manager->SetFPSPos(gameObject());
        }
        StartSequence(&SkyDiver::ChangeController);
        return;
    }
    camera_.Follow(0);
    GetLog().Info("death");
    Invoke(&SkyDiver::DelayGameOver, 2.0f);
}

bool SkyDiver::FellOutOfWorld()
{
    const WorldFloor* floor = floor_.Get();
    if (floor == nullptr || !floor->IsOutOfWorld(transform().Position())) {
        return false;
    }
    // Below the floor there is no ground to touch: it ends as a landing without parachute, held where it is.
    if (Rigidbody* body = rb.Get()) {
        body->isKinematic = true;
    }
    // Both flags are cleared before OnGround, so even a descent that was already near the ground
    // ends as a loss, and gravity is not switched on.
    isFocusOn = false;
    isOnGround = false;
    OnGround();
    return true;
}

void SkyDiver::DelayGameOver()
{
    if (StatusBar* status = StatusBar::instance(GetWorld()).Get()) {
        status->MatchLost();
    }
}

Sequence SkyDiver::ChangeController()
{
    if (Rigidbody* body = rb.Get()) {
        body->freezeRotation = true;
    }
    // Time for the landing to play out before either ending takes the skydiver over.
    co_await WaitSeconds(2.0f);
    if (isTargetCover && isTargetSuccess) {
        TakeCover();
        co_return;
    }
    // This switches the skydiver off; the sequence still runs to its end, which comes before its next wait.
    NextController(true);
    if (myGameManager* manager = myGameManager::Instance(GetWorld()).Get()) {
        manager->StartBattleRoyaleMode();
    }
}

// With false, only switches the hand-over objects off. With true, it makes the hand-over: objects
// on, moved to the landing place and turned, then camera and skydiver off. The skydiver goes last
// because its transform supplies the position and heading.
void SkyDiver::NextController(bool isActive)
{
    if (isActive) {
        if (SkyDiverUI* ui = uiController.Get()) {
            UIController::SetActiveBehindViews(GetWorld(), ui->gameObject(), false);
        }
    }
    for (const Ref<GameObject>& entry : ActiveOrDeactiveObjs) {
        if (GameObject* o = entry.Get()) {
            UIController::SetActiveBehindViews(GetWorld(), *o, isActive);
        }
    }
    if (!isActive) {
        return;
    }
    glm::vec3 here = transform().Position();
    for (const Ref<GameObject>& entry : PostionObjects) {
        if (GameObject* o = entry.Get()) {
            o->transform().SetPosition(here);
        }
    }
    // Only the heading is carried over, so a skydiver that landed tilted at (10, 90, 5) turns the
    // objects to (0, 90, 0) and they stand upright.
    float yaw = transform().EulerAngles().y;
    for (const Ref<GameObject>& entry : RotationObjects) {
        if (GameObject* o = entry.Get()) {
            o->transform().SetEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
        }
    }
    camera_.Hide();
    gameObject().SetActive(false);
}

void SkyDiver::TakeCover()
{
    NavMeshAgent* walker = agent.Get();
    if (walker != nullptr) {
        // The agent was switched off for the flight and the jump; it has to be on again before
        // SetDestination below.
        walker->SetEnabled(true);
        walker->isStopped = false;
    }
    isOnGround = true;
    GroundAnimation(true);
    camera_.RideWithDiver();
    if (SkyDiverUI* ui = uiController.Get()) {
        ui->DeactiveInputsControl();
    }
    if (Rigidbody* body = rb.Get()) {
        // As on the walk to the helicopter, the agent moves the skydiver now and physics must not.
        body->isKinematic = true;
    }
    VerticalAnimation(1.0f);
    if (!groundCoverTarget) {
        groundCoverTarget = GetWorld().FindObjectOfType<GroundTarget>();
    }
    GroundTarget* cover = groundCoverTarget.Get();
    GameObject* spot = cover != nullptr ? cover->target.Get() : nullptr;
    if (walker == nullptr || spot == nullptr) {
        GetLog().Warning("SkyDiver: no cover to walk to; the skydiver stays where it landed");
        return;
    }
    walker->SetDestination(spot->transform().Position());
    StartSequence(&SkyDiver::CheckCoverAgent);
}

Sequence SkyDiver::CheckCoverAgent()
{
    for (;;) {
        // Waits a frame before the first look, so that the agent can take up the destination set
        // just before.
        co_await NextFrame();
        NavMeshAgent* walker = agent.Get();
        if (walker == nullptr || !walker->HasPath()) {
            co_return;
        }
        // The margin of 0.1 lets the agent count as arrived although it halts around its stopping
        // distance: with a distance of 0.5, anything under 0.6 will do.
        float close = walker->stoppingDistance + 0.1f;
        float remaining = walker->RemainingDistance();
        if (walker->PathComplete() && remaining < close) {
            CoverAnimation(true);
            co_await WaitSeconds(2.0f);
            if (ScreenFader* fader = ScreenFader::Instance(GetWorld())) {
                // The fade starts 2 seconds after arrival and has 1 second before the objects are
                // exchanged.
                fader->Fade();
            }
            co_await WaitSeconds(1.0f);
            NextController(true);
            co_return;
        }
        if (remaining <= close) {
            co_return;
        }
    }
}

bool SkyDiver::IsRaycastHitGround(float hitDistance, LayerMask layerMask, glm::vec3 startPosition, glm::vec3 direction)
{
    ray = Ray{startPosition, direction};
    // Cleared first, so that a miss does not leave the previous cast's result behind. Each cast
    // overwrites `ray` and `hit`; after a pass of the descent they belong to the long ray.
    hit = RaycastHit{};
    return Physics::Of(GetWorld()).Raycast(startPosition, direction, hitDistance, layerMask, hit);
}

void SkyDiver::JumpAniamtion(bool isJump)
{
    if (Animator* a = anim.Get()) {
        a->SetBool(jumpString, isJump);
    }
}

void SkyDiver::ParachuteAniamtion(bool isParachute)
{
    if (Animator* a = anim.Get()) {
        a->SetBool(parachuteString, isParachute);
    }
}

void SkyDiver::HorizontalAnimation(float xValue)
{
    if (Animator* a = anim.Get()) {
        a->SetFloat(horizontalString, xValue);
    }
}

void SkyDiver::VerticalAnimation(float yValue)
{
    if (Animator* a = anim.Get()) {
        a->SetFloat(verticalString, yValue);
    }
}

void SkyDiver::GroundAnimation(bool isGround)
{
    if (Animator* a = anim.Get()) {
        a->SetBool(groundString, isGround);
    }
}

void SkyDiver::CoverAnimation(bool isCover)
{
    if (Animator* a = anim.Get()) {
        a->SetBool(coverString, isCover);
    }
}

SkyDiverHelicopter* SkyDiver::FindHelicopter()
{
    if (!heliController) {
        heliController = GetWorld().FindObjectOfType<SkyDiverHelicopter>(true);
    }
    return heliController.Get();
}

// Searches inactive objects too and keeps what it finds, so that later TellUI calls reach the same
// controls.
SkyDiverUI* SkyDiver::FindUI()
{
    if (!uiController) {
        uiController = GetWorld().FindObjectOfType<SkyDiverUI>(true);
    }
    return uiController.Get();
}

// Does not search: state changes made before the controls are registered or found by FindUI are
// not shown.
void SkyDiver::TellUI(States state)
{
    if (SkyDiverUI* ui = uiController.Get()) {
        ui->ChangeUI(state);
    }
}

// StartSequence is given a skydiver method, hence this step in between. The returned sequence
// works on `camera_`, a member of this object, and so must not outlive it.
Sequence SkyDiver::CameraSpeed(float speedMutiply)
{
    return camera_.CameraSpeed(speedMutiply);
}

void SkyDiver::SwitchCamera(int camIndex, float switchTime)
{
    StartSequence(&SkyDiver::SwitchCameraWait, camIndex, switchTime);
}

Sequence SkyDiver::SwitchCameraWait(int index, float wait)
{
    return camera_.SwitchCameraWait(index, wait);
}

void SkyDiver::CameraLookAt(bool _isLookAt, int _index)
{
    camera_.CameraLookAt(_isLookAt, _index);
}

Sequence SkyDiver::LookAt()
{
    return camera_.LookAt();
}

void SkyDiver::ObjectLookAt(Transform* lookAtTransform)
{
    camera_.ObjectLookAt(lookAtTransform);
}

void SkyDiver::ShakeCamera()
{
    StartSequence(&SkyDiver::ShakeCameraControl);
}

Sequence SkyDiver::ShakeCameraControl()
{
    return camera_.ShakeCameraControl();
}

// Called by the camera's SwitchCameraWait when its wait is over, so the parachute starts to scale
// as the camera takes up its new point.
void SkyDiver::LerpParachuteScale()
{
    StartSequence(&SkyDiver::ScaleParachute);
}

Sequence SkyDiver::ScaleParachute()
{
    return effects_.ScaleParachute();
}

// Switched on by the camera's speed ramp during free fall, and off by ParachuteState and OnGround.
void SkyDiver::FlayerEffect(bool isEffect)
{
    effects_.FlayerEffect(isEffect);
}

void SkyDiver::UseInputs()
{
    steering_.UseInputs();
}

void SkyDiver::Move(float x, float y)
{
    steering_.Move(x, y);
}

} // namespace dz
