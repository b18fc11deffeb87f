/*
 * Moves the camera through the dive in one of two ways: the follow rig chases a target, or the
 * code here sets the camera's transform itself. Where a view is moved by hand between chases, the
 * rig is disabled first and then brought back by a speed ramp. The progress of all this (follow
 * index, look-at and ramp flags, timers) is kept in the skydiver's fields, and the sequences are
 * started on the skydiver. The rig is fetched anew for each use, so a scene without one skips the
 * camera work and the dive goes on.
 */
#include "skydive/SkyDiverCamera.hpp"

#include "platform/camera/FollowCamera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/math/Rotation.hpp"
#include "skydive/SkyDiver.hpp"
#include "skydive/SkyDiverHelicopter.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace dz {

FollowCamera* SkyDiverCamera::Rig() const
{
    return diver_.autoCam.Get();
}

// Called on each steered frame but acts only when `isFocusOn` flips: index 2 stands for the far
// view and 3 for the near one, so the ramp is not restarted every frame. With fewer than three
// follow points the index never gets to 2 by NextFollowIndex, and the view stays.
void SkyDiverCamera::GroundProximityView()
{
    if (diver_.isFocusOn && diver_.cameraFollowIndex == 2) {
        diver_.StartSequence(&SkyDiver::CameraSpeed, 5.0f);
        Follow(2);
        diver_.cameraFollowIndex = 3;
    } else if (!diver_.isFocusOn && diver_.cameraFollowIndex == 3) {
        diver_.StartSequence(&SkyDiver::CameraSpeed, 5.0f);
        diver_.cameraFollowIndex = 2;
        Follow(1);
        diver_.GetLog().Info("i am here");
    }
}

// Raises the rig's speed from 0.1 to `cameraMoveSpeed` so that a new target is approached gently.
// To reach 15, a factor of 5 takes about 3 seconds and a factor of 1 about 15.
Sequence SkyDiverCamera::CameraSpeed(float speedMutiply)
{
    float speed = 0.1f;
    if (FollowCamera* cam = Rig()) {
        cam->SetEnabled(true);
    }
    // While this is set, FollowDescent leaves the speed alone; otherwise the two would overwrite
    // each other.
    diver_.isSpeedLerp = true;
    while (speed < diver_.cameraMoveSpeed) {
        speed += diver_.Time().DeltaTime() * speedMutiply;
        if (FollowCamera* cam = Rig()) {
            cam->moveSpeed = speed;
        }
        // At a factor of 5 this is reached after about 0.4 seconds. The state is checked each
        // frame, so a parachute opened during the ramp stops it from switching the effect on
        // again.
        if (speed > 2.0f && diver_.currentState == SkyDiver::States::FreeFall) {
            diver_.FlayerEffect(true);
        }
        co_await NextFrame();
    }
    diver_.isSpeedLerp = false;
    if (FollowCamera* cam = Rig()) {
        // The last step may overshoot, so the exact speed is set at the end.
        cam->moveSpeed = diver_.cameraMoveSpeed;
    }
}

// Disables the rig, lets LookAt steer the camera towards point 1 during the wait, then gives it
// back to the rig at `index`. The look-at flag is dropped before CameraSpeed enables the rig, so
// that only one of them goes on moving the camera.
Sequence SkyDiverCamera::SwitchCameraWait(int index, float wait)
{
    if (FollowCamera* cam = Rig()) {
        cam->SetEnabled(false);
        cam->moveSpeed = 0.0f;
    }
    CameraLookAt(true, 1);
    diver_.ParachuteAniamtion(true);
    co_await WaitSeconds(wait);
    diver_.LerpParachuteScale();
    CameraLookAt(false, index);
    diver_.StartSequence(&SkyDiver::CameraSpeed, 1.0f);
    Follow(index);
}

// Passing false starts nothing: it clears the flag, and the running LookAt ends when it next tests
// it.
void SkyDiverCamera::CameraLookAt(bool _isLookAt, int _index)
{
    diver_.isLookAt = _isLookAt;
    diver_.followIndex = _index;
    if (_isLookAt) {
        diver_.tempLookAtTime = 0.0f;
        diver_.StartSequence(&SkyDiver::LookAt);
    }
}

Sequence SkyDiverCamera::LookAt()
{
    co_await NextFrame();
    while (diver_.isLookAt) {
        diver_.tempLookAtTime += diver_.Time().DeltaTime();
        FollowCamera* cam = Rig();
        if (cam != nullptr) {
            Transform& camera = cam->transform();
            glm::vec3 toDiver = diver_.transform().Position() - camera.Position();
            // At zero distance there is no direction to look in, so the rotation is kept.
            if (glm::length(toDiver) > 0.0f) {
                camera.SetLocalRotation(
                    Nlerp(camera.LocalRotation(), LookRotation(toDiver), std::min(diver_.tempLookAtTime, 1.0f)));
            }
            if (GameObject* anchor = FollowPoint(diver_.followIndex)) {
                glm::vec3 c = camera.Position();
                // The share of the remaining way grows with time: a quarter per frame at 0.5
                // seconds, all of it from 2 seconds on.
                camera.SetPosition(c + (anchor->transform().Position() - c) * Clamp01(diver_.tempLookAtTime * 0.5f));
            }
        }
        co_await NextFrame();
    }
}

void SkyDiverCamera::ObjectLookAt(Transform* lookAtTransform)
{
    FollowCamera* cam = Rig();
    if (cam != nullptr && lookAtTransform != nullptr) {
        cam->transform().LookAt(lookAtTransform->Position());
    }
}

// Shakes follow point 2, not the camera, so a rig chasing that point passes the shake on. It lasts
// `shakeDuration` divided by `decreaseFactor` seconds, 2 by default; the factor must be above zero
// for it to end.
Sequence SkyDiverCamera::ShakeCameraControl()
{
    diver_.cameraTransform = FollowPoint(2);
    GameObject* shaken = diver_.cameraTransform.Get();
    if (shaken == nullptr) {
        co_return;
    }
    diver_.originalPos = shaken->transform().LocalPosition();
    diver_._shakeDuration = diver_.shakeDuration;
    do {
        // Looked up again each frame: the point may be destroyed during the shake.
        if (GameObject* point = diver_.cameraTransform.Get()) {
            // Each offset is added to the saved position, not to the last one, so the point never
            // drifts further than `shakeAmount` from it.
            point->transform().SetLocalPosition(diver_.originalPos +
                                                diver_.CosmeticRand().InsideUnitSphere() * diver_.shakeAmount);
        }
        diver_._shakeDuration -= diver_.Time().DeltaTime() * diver_.decreaseFactor;
        co_await NextFrame();
    } while (diver_._shakeDuration > 0.0f);
}

GameObject* SkyDiverCamera::FollowPoint(int i) const
{
    const auto& points = diver_.cameraFollowTransform;
    // The negative case is tested first, because the cast would turn it into a huge index.
    if (i < 0 || static_cast<std::size_t>(i) >= points.size()) {
        return nullptr;
    }
    return points[static_cast<std::size_t>(i)].Get();
}

// Stops at the last point: of four points, 1 gives 2 and 3 stays 3. With none, `last` is 0 and so
// is the result for any index from 0 up.
int SkyDiverCamera::NextFollowIndex(int index) const
{
    int last = std::max(static_cast<int>(diver_.cameraFollowTransform.size()) - 1, 0);
    return std::min(index + 1, last);
}

void SkyDiverCamera::SetTarget(GameObject* follow)
{
    if (FollowCamera* cam = Rig()) {
        cam->target = follow;
        // The skydiver's own follow points are chased exactly; only the flight rides at an offset.
        cam->offset = glm::vec3(0.0f);
    }
}

void SkyDiverCamera::SetEnabled(bool enabled)
{
    if (FollowCamera* cam = Rig()) {
        cam->SetEnabled(enabled);
    }
}

void SkyDiverCamera::SetMoveSpeed(float speed)
{
    if (FollowCamera* cam = Rig()) {
        cam->moveSpeed = speed;
    }
}

void SkyDiverCamera::Detach()
{
    if (FollowCamera* cam = Rig()) {
        // Done before IdleState places anything, so the camera is not carried along by a parent.
        cam->transform().SetParent(nullptr);
    }
}

void SkyDiverCamera::StartAtDiver(SkyDiverHelicopter* heli)
{
    FollowCamera* cam = Rig();
    if (cam == nullptr) {
        return;
    }
    cam->transform().SetPosition(diver_.transform().Position());
    cam->transform().SetLocalRotation(diver_.transform().LocalRotation());
    if (heli != nullptr) {
        // Kept as the place WatchBoarding glides back to once the skydiver boards.
        heli->cameraPosition = cam->transform().Position();
    }
}

void SkyDiverCamera::FollowWalk()
{
    Follow(2);
    if (FollowCamera* cam = Rig()) {
        cam->SetEnabled(true);
        cam->moveSpeed = diver_.cameraMoveSpeed;
    }
}

void SkyDiverCamera::RideAboard(SkyDiverHelicopter* heli)
{
    // Aboard, the camera either stands where it is and looks on, or rides along with the flight.
    SetTarget(nullptr);
    if (heli != nullptr && heli->flightCameraOffset) {
        if (FollowCamera* cam = Rig()) {
            // Set directly, because SetTarget would reset the offset to zero.
            cam->target = heli->gameObject();
            cam->offset = *heli->flightCameraOffset;
        }
    }
}

void SkyDiverCamera::WatchBoarding(SkyDiverHelicopter& heli, float dt)
{
    if (FollowCamera* cam = Rig()) {
        Transform& camera = cam->transform();
        glm::vec3 c = camera.Position();
        // Measured from the skydiver, not from the camera: the glide slows as the skydiver nears its seat.
        float t = Clamp01(dt / glm::distance(diver_.transform().Position(), heli.cameraPosition) * 20.0f);
        // With a frame of 0.02 seconds and the skydiver 4 units from `cameraPosition`, t is 0.02 /
        // 4 * 20 = 0.1, so the camera covers a tenth of its remaining way.
        camera.SetPosition(c + (heli.cameraPosition - c) * t);
    }
    // Aimed after the move, so that the view is right for the new position.
    ObjectLookAt(&heli.transform());
}

void SkyDiverCamera::TakeJumpPose()
{
    // The flight is over: a camera that rode with the helicopter lets go of it and takes the jump's pose.
    SkyDiverHelicopter* carrier = diver_.heliController.Get();
    if (FollowCamera* cam = Rig(); cam != nullptr && carrier != nullptr && carrier->flightCameraOffset &&
                                   cam->target.Get() == &carrier->gameObject()) {
        SetTarget(nullptr);
    }
    if (FollowCamera* cam = Rig()) {
        if (GameObject* pose = FollowPoint(3)) {
            // Parented for the copy, so that the pose's local angles, given under the skydiver, come out right.
            Transform& camera = cam->transform();
            camera.SetParent(&diver_.transform());
            camera.SetPosition(pose->transform().Position());
            camera.SetLocalEulerAngles(pose->transform().LocalEulerAngles());
            camera.SetParent(nullptr);
        }
    }
}

// Chooses the jump's follow point while the rig is off and its speed zero, so nothing moves yet.
// JumpForces enables the rig and EndJump starts the ramp.
void SkyDiverCamera::FollowJump()
{
    FollowCamera* cam = Rig();
    if (cam != nullptr) {
        cam->SetEnabled(false);
        cam->moveSpeed = 0.0f;
    }
    Follow(diver_.cameraFollowIndex);
    diver_.cameraFollowIndex = NextFollowIndex(diver_.cameraFollowIndex);
    if (cam != nullptr) {
        cam->turnSpeed = diver_.cameraTurnSpeed;
    }
}

// Slows the chase as the descent gets faster: at a vertical speed of 1.4 the camera moves at 15 -
// 0.7 = 14.3, at 6 it moves at 12.
void SkyDiverCamera::FollowDescent()
{
    FollowCamera* cam = Rig();
    if (cam != nullptr && !diver_.isSpeedLerp) {
        cam->moveSpeed = diver_.cameraMoveSpeed - 0.5f * std::fabs(diver_.verticalSpeed);
    }
}

void SkyDiverCamera::RideWithDiver()
{
    if (FollowCamera* cam = Rig()) {
        // Makes the camera travel with the skydiver on the walk to cover.
        cam->transform().SetParent(&diver_.transform());
    }
}

void SkyDiverCamera::Hide()
{
    if (FollowCamera* cam = Rig()) {
        cam->gameObject().SetActive(false);
    }
}

} // namespace dz
