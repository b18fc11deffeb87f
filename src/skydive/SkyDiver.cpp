#include "skydive/SkyDiver.hpp"

#include "shared/ScreenFader.hpp"
#include "hud/UIController.hpp"
#include "match/StatusBar.hpp"
#include "match/WorldFloor.hpp"
#include "match/myGameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/camera/FollowCamera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "skydive/GroundTarget.hpp"
#include "skydive/SkyDiverHelicopter.hpp"
#include "skydive/SkyDiverUI.hpp"

#include <algorithm>
#include <cmath>
#include "platform/math/Rotation.hpp"

#include <glm/geometric.hpp>

namespace dz {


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
    if (currentState == States::Idle) {
        StartSequence(&SkyDiver::Controller);
    }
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
    StartSequence(&SkyDiver::Controller);
}

void SkyDiver::ParachuteButton()
{
    if (!rb) {
        return;
    }
    currentState = States::Parachute;
    TellUI(States::Parachute);
    JumpAniamtion(false);
}

void SkyDiver::ReadyForJump()
{
    // The flight is over: a camera that rode with the helicopter lets go of it and takes the jump's pose.
    SkyDiverHelicopter* carrier = heliController.Get();
    if (FollowCamera* cam = autoCam.Get(); cam != nullptr && carrier != nullptr && carrier->flightCameraOffset &&
                                           cam->target.Get() == &carrier->gameObject()) {
        SetCameraTarget(nullptr);
    }
    if (FollowCamera* cam = autoCam.Get()) {
        if (GameObject* pose = FollowPoint(3)) {
            // Parented for the copy, so that the pose's local angles, given under the skydiver, come out right.
            Transform& camera = cam->transform();
            camera.SetParent(&transform());
            camera.SetPosition(pose->transform().Position());
            camera.SetLocalEulerAngles(pose->transform().LocalEulerAngles());
            camera.SetParent(nullptr);
        }
    }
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
        if (FellOutOfWorld()) {
            co_return;
        }
        switch (currentState) {
        case States::Idle: IdleState(); break;
        case States::GetHeli: GetHeliState(); break;
        case States::OnHeli: OnHeliState(); break;
        case States::Hang:
            HangState();
            co_await WaitSeconds(0.1f);
            break;
        case States::Jump:
            JumpForces();
            co_await WaitSeconds(0.2f);
            EndJump();
            break;
        case States::FreeFall: FreeFallState(); break;
        case States::Parachute: ParachuteState(); break;
        case States::ParachuteControl: ParachuteControlState(); break;
        case States::Land: break;
        }
        if (currentState == States::Land) {
            co_return;
        }
        co_await NextFrame();
    }
}

void SkyDiver::IdleState()
{
    FollowCamera* cam = autoCam.Get();
    if (cam != nullptr) {
        cam->transform().SetParent(nullptr);
    }
    // Looked up now if it never registered, so that the rotor turns and the door opens all the same.
    SkyDiverHelicopter* heli = FindHelicopter();
    if (heli != nullptr) {
        heli->WingsRotation(true);
    }

    if (gamePlayeType == GamePlayType::GetHelicopterAndDive) {
        if (cam != nullptr) {
            cam->transform().SetPosition(transform().Position());
            cam->transform().SetLocalRotation(transform().LocalRotation());
            if (heli != nullptr) {
                heli->cameraPosition = cam->transform().Position();
            }
        }
        isOnGround = true;
        GroundAnimation(true);
        if (NavMeshAgent* walker = agent.Get()) {
            walker->SetEnabled(true);
        }
        SetCameraTarget(FollowPoint(2));
        if (cam != nullptr) {
            cam->SetEnabled(true);
            cam->moveSpeed = cameraMoveSpeed;
        }
        currentState = States::GetHeli;
        if (Rigidbody* body = rb.Get()) {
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
    if (cam != nullptr) {
        cam->SetEnabled(false);
    }
    GroundAnimation(false);
    if (heli != nullptr) {
        heli->OpenDoor(true);
    }
    if (cam != nullptr) {
        cam->moveSpeed = 0.0f;
    }
    if (heli == nullptr) {
        GetLog().Warning("SkyDiver: no helicopter in the scene; the dive starts where the skydiver stands");
    } else {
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
    currentState = States::Land;
}

void SkyDiver::GetHeliState()
{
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
    // Aboard, the camera either stands where it is and looks on, or rides along with the flight.
    SetCameraTarget(nullptr);
    if (heli != nullptr && heli->flightCameraOffset) {
        if (FollowCamera* cam = autoCam.Get()) {
            cam->target = heli->gameObject();
            cam->offset = *heli->flightCameraOffset;
        }
    }
    if (NavMeshAgent* walker = agent.Get()) {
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

void SkyDiver::OnHeliState()
{
    SkyDiverHelicopter* heli = heliController.Get();
    GameObject* hang = hangingTrans.Get();
    if (heli == nullptr || hang == nullptr) {
        return;
    }
    float dt = Time().DeltaTime();
    if (FollowCamera* cam = autoCam.Get()) {
        Transform& camera = cam->transform();
        glm::vec3 c = camera.Position();
        // Measured from the skydiver, not from the camera: the glide slows as the skydiver nears its seat.
        float t = Clamp01(dt / glm::distance(transform().Position(), heli->cameraPosition) * 20.0f);
        camera.SetPosition(c + (heli->cameraPosition - c) * t);
    }
    ObjectLookAt(&heli->transform());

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
    currentState = States::Land;
    isOnGround = false;
    GroundAnimation(false);
    transform().SetLocalRotation(hang->transform().LocalRotation());
    TellUI(States::Land);
}

void SkyDiver::HangState()
{
    if (Rigidbody* body = rb.Get()) {
        body->isKinematic = false;
    }
    if (NavMeshAgent* walker = agent.Get()) {
        walker->SetEnabled(false);
    }
    FollowCamera* cam = autoCam.Get();
    if (cam != nullptr) {
        cam->SetEnabled(false);
        cam->moveSpeed = 0.0f;
    }
    SetCameraTarget(FollowPoint(cameraFollowIndex));
    cameraFollowIndex = NextFollowIndex(cameraFollowIndex);
    if (cam != nullptr) {
        cam->turnSpeed = cameraTurnSpeed;
    }
    currentState = States::Jump;
    TellUI(States::Jump);
    JumpAniamtion(true);
}

void SkyDiver::JumpForces()
{
    if (FollowCamera* cam = autoCam.Get()) {
        cam->SetEnabled(true);
    }
    if (Rigidbody* body = rb.Get()) {
        float mass = Mass();
        body->AddForce(transform().Forward() * mass * 100.0f * jumpForce);
        body->AddForce(-transform().Up() * mass * 10.0f * jumpForce);
    }
}

void SkyDiver::EndJump()
{
    StartSequence(&SkyDiver::CameraSpeed, 5.0f);
    if (Rigidbody* body = rb.Get()) {
        body->freezeRotation = true;
    }
    currentState = States::FreeFall;
    TellUI(States::FreeFall);
}

void SkyDiver::FreeFallState()
{
    isOnGround = IsRaycastHitGround(groundHitDistance, hitLayer, transform().Position(), -transform().Up());
    if (isOnGround) {
        OnGround();
        GetLog().Info("Noparachute");
        return;
    }
    // Gravity stays off for the whole dive: these forces are the fall.
    if (Rigidbody* body = rb.Get()) {
        float mass = Mass();
        body->AddForce(transform().Forward() * mass * horizontalValue * (freeFallExtraForce / 5.0f));
        body->AddForce(-transform().Up() * mass * freeFallExtraForce);
    }
}

void SkyDiver::ParachuteState()
{
    if (Rigidbody* body = rb.Get()) {
        body->freezeRotation = false;
    }
    FlayerEffect(false);
    SwitchCamera(cameraFollowIndex, 0.5f);
    cameraFollowIndex = NextFollowIndex(cameraFollowIndex);
    currentState = States::ParachuteControl;
    TellUI(States::ParachuteControl);
}

void SkyDiver::ParachuteControlState()
{
    glm::vec3 down = -transform().Up();
    // Far from the ground the touch-down ray is not cast at all: the flag from before stands.
    if (isFocusOn) {
        isOnGround = IsRaycastHitGround(groundHitDistance, hitLayer, transform().Position(), down);
    }
    if (isOnGround) {
        isTargetSuccess = IsRaycastHitGround(groundHitDistance, targetLayer, transform().Position(), down);
        OnGround();
        return;
    }

    UseInputs();
    down = -transform().Up();
    isFocusOn = IsRaycastHitGround(focusHitDistance, hitLayer, transform().Position(), down);
    GroundProximityView();

    FollowCamera* cam = autoCam.Get();
    if (cam != nullptr && !isSpeedLerp) {
        cam->moveSpeed = cameraMoveSpeed - 0.5f * std::fabs(verticalSpeed);
    }
    Rigidbody* body = rb.Get();
    if (body == nullptr) {
        return;
    }
    float mass = Mass();
    body->AddForce(down * mass * (isFocusOn ? verticalSpeed * 0.5f : verticalSpeed));

    glm::vec3 forward = transform().Forward();
    glm::vec3 at = transform().Position();
    bool blocked = IsRaycastHitGround(forwardHitDistance, hitLayer, at, forward) ||
                   IsRaycastHitGround(forwardHitDistance, hitLayer, at + transform().Up(), forward);
    if (blocked) {
        // Against an obstacle the canopy drops instead of pushing on.
        body->useGravity = true;
        return;
    }
    if (body->useGravity) {
        body->useGravity = false;
    }
    body->AddForce(forward * mass * horizontalValue * 5.0f);
}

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
    if (GameObject* parachute = parachuteTransform.Get()) {
        parachute->SetActive(!isOnGround);
    }

    if (isFocusOn) {
        if (myGameManager* manager = myGameManager::Instance(GetWorld()).Get()) {
            manager->SetFader(1.0f, 0.2f);
            manager->SetFPSPos(gameObject());
        }
        StartSequence(&SkyDiver::ChangeController);
        return;
    }
    SetCameraTarget(FollowPoint(0));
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
    float yaw = transform().EulerAngles().y;
    for (const Ref<GameObject>& entry : RotationObjects) {
        if (GameObject* o = entry.Get()) {
            o->transform().SetEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
        }
    }
    if (FollowCamera* cam = autoCam.Get()) {
        cam->gameObject().SetActive(false);
    }
    gameObject().SetActive(false);
}

void SkyDiver::TakeCover()
{
    NavMeshAgent* walker = agent.Get();
    if (walker != nullptr) {
        walker->SetEnabled(true);
        walker->isStopped = false;
    }
    isOnGround = true;
    GroundAnimation(true);
    if (FollowCamera* cam = autoCam.Get()) {
        cam->transform().SetParent(&transform());
    }
    if (SkyDiverUI* ui = uiController.Get()) {
        ui->DeactiveInputsControl();
    }
    if (Rigidbody* body = rb.Get()) {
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
        co_await NextFrame();
        NavMeshAgent* walker = agent.Get();
        if (walker == nullptr || !walker->HasPath()) {
            co_return;
        }
        float close = walker->stoppingDistance + 0.1f;
        float remaining = walker->RemainingDistance();
        if (walker->PathComplete() && remaining < close) {
            CoverAnimation(true);
            co_await WaitSeconds(2.0f);
            if (ScreenFader* fader = ScreenFader::Instance(GetWorld())) {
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

SkyDiverUI* SkyDiver::FindUI()
{
    if (!uiController) {
        uiController = GetWorld().FindObjectOfType<SkyDiverUI>(true);
    }
    return uiController.Get();
}

void SkyDiver::TellUI(States state)
{
    if (SkyDiverUI* ui = uiController.Get()) {
        ui->ChangeUI(state);
    }
}

float SkyDiver::Mass() const
{
    const Rigidbody* body = rb.Get();
    return body != nullptr ? body->EffectiveMass() : 1.0f;
}

} // namespace dz
