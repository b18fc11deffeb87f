#include "skydive/SkyDiver.hpp"

#include "platform/camera/FollowCamera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/math/Rotation.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

// The skydiver's camera, effects and steering: the follow camera's targets and speed, the look-at and the
// shake, the parachute's opening and the flyer effect, and turning the player's axes into the dive's tilt.
// The state machine that calls them is in SkyDiver.cpp.
namespace dz {

void SkyDiver::GroundProximityView()
{
    if (isFocusOn && cameraFollowIndex == 2) {
        StartSequence(&SkyDiver::CameraSpeed, 5.0f);
        SetCameraTarget(FollowPoint(2));
        cameraFollowIndex = 3;
    } else if (!isFocusOn && cameraFollowIndex == 3) {
        StartSequence(&SkyDiver::CameraSpeed, 5.0f);
        cameraFollowIndex = 2;
        SetCameraTarget(FollowPoint(1));
        GetLog().Info("i am here");
    }
}

Sequence SkyDiver::CameraSpeed(float speedMutiply)
{
    float speed = 0.1f;
    if (FollowCamera* cam = autoCam.Get()) {
        cam->SetEnabled(true);
    }
    isSpeedLerp = true;
    while (speed < cameraMoveSpeed) {
        speed += Time().DeltaTime() * speedMutiply;
        if (FollowCamera* cam = autoCam.Get()) {
            cam->moveSpeed = speed;
        }
        if (speed > 2.0f && currentState == States::FreeFall) {
            FlayerEffect(true);
        }
        co_await NextFrame();
    }
    isSpeedLerp = false;
    if (FollowCamera* cam = autoCam.Get()) {
        cam->moveSpeed = cameraMoveSpeed;
    }
}

void SkyDiver::SwitchCamera(int camIndex, float switchTime)
{
    StartSequence(&SkyDiver::SwitchCameraWait, camIndex, switchTime);
}

Sequence SkyDiver::SwitchCameraWait(int index, float wait)
{
    if (FollowCamera* cam = autoCam.Get()) {
        cam->SetEnabled(false);
        cam->moveSpeed = 0.0f;
    }
    CameraLookAt(true, 1);
    ParachuteAniamtion(true);
    co_await WaitSeconds(wait);
    LerpParachuteScale();
    CameraLookAt(false, index);
    StartSequence(&SkyDiver::CameraSpeed, 1.0f);
    SetCameraTarget(FollowPoint(index));
}

void SkyDiver::CameraLookAt(bool _isLookAt, int _index)
{
    isLookAt = _isLookAt;
    followIndex = _index;
    if (_isLookAt) {
        tempLookAtTime = 0.0f;
        StartSequence(&SkyDiver::LookAt);
    }
}

Sequence SkyDiver::LookAt()
{
    co_await NextFrame();
    while (isLookAt) {
        tempLookAtTime += Time().DeltaTime();
        FollowCamera* cam = autoCam.Get();
        if (cam != nullptr) {
            Transform& camera = cam->transform();
            glm::vec3 toDiver = transform().Position() - camera.Position();
            if (glm::length(toDiver) > 0.0f) {
                camera.SetLocalRotation(
                    Nlerp(camera.LocalRotation(), LookRotation(toDiver), std::min(tempLookAtTime, 1.0f)));
            }
            if (GameObject* anchor = FollowPoint(followIndex)) {
                glm::vec3 c = camera.Position();
                camera.SetPosition(c + (anchor->transform().Position() - c) * Clamp01(tempLookAtTime * 0.5f));
            }
        }
        co_await NextFrame();
    }
}

void SkyDiver::ObjectLookAt(Transform* lookAtTransform)
{
    FollowCamera* cam = autoCam.Get();
    if (cam != nullptr && lookAtTransform != nullptr) {
        cam->transform().LookAt(lookAtTransform->Position());
    }
}

void SkyDiver::ShakeCamera()
{
    StartSequence(&SkyDiver::ShakeCameraControl);
}

Sequence SkyDiver::ShakeCameraControl()
{
    cameraTransform = FollowPoint(2);
    GameObject* shaken = cameraTransform.Get();
    if (shaken == nullptr) {
        co_return;
    }
    originalPos = shaken->transform().LocalPosition();
    _shakeDuration = shakeDuration;
    do {
        // Looked up again each frame: the point may be destroyed during the shake.
        if (GameObject* point = cameraTransform.Get()) {
            point->transform().SetLocalPosition(originalPos + CosmeticRand().InsideUnitSphere() * shakeAmount);
        }
        _shakeDuration -= Time().DeltaTime() * decreaseFactor;
        co_await NextFrame();
    } while (_shakeDuration > 0.0f);
}

void SkyDiver::LerpParachuteScale()
{
    StartSequence(&SkyDiver::ScaleParachute);
}

Sequence SkyDiver::ScaleParachute()
{
    startScale = 0.0f;
    GameObject* parachute = parachuteTransform.Get();
    if (parachute == nullptr) {
        co_return;
    }
    parachute->SetActive(true);
    endScale = parachute->transform().LocalScale().x;
    parachute->transform().SetLocalScale(glm::vec3(0.0f));
    for (;;) {
        tempTime += Time().DeltaTime();
        float s = startScale + (endScale - startScale) * Clamp01(tempTime * 2.0f);
        if (GameObject* p = parachuteTransform.Get()) {
            p->transform().SetLocalScale(glm::vec3(s));
        }
        co_await NextFrame();
        GameObject* p = parachuteTransform.Get();
        if (p == nullptr || p->transform().LocalScale().x == endScale) {
            co_return;
        }
    }
}

void SkyDiver::FlayerEffect(bool isEffect)
{
    if (GameObject* effect = flayerEffect.Get()) {
        effect->SetActive(isEffect);
    }
}

void SkyDiver::UseInputs()
{
    Input& input = Input::Of(GetWorld());
    xInput = input.GetAxisRaw(Input::kHorizontal);
    yInput = input.GetAxisRaw(Input::kVertical);
    Move(xInput, yInput);
}

void SkyDiver::Move(float x, float y)
{
    horizontalValue = y > 0.0f ? y : (y < 0.0f ? 0.0f : 0.25f);
    HorizontalAnimation(x);
    float yaw = transform().EulerAngles().y;
    targetAngle = Transform::FromEuler(glm::vec3(tiltAngle * y, yaw + 20.0f * x, tiltAngle * x));
    transform().SetRotation(glm::slerp(transform().Rotation(), targetAngle, Clamp01(Time().DeltaTime() * tiltSpeed)));
}

GameObject* SkyDiver::FollowPoint(int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= cameraFollowTransform.size()) {
        return nullptr;
    }
    return cameraFollowTransform[static_cast<std::size_t>(i)].Get();
}

int SkyDiver::NextFollowIndex(int index) const
{
    int last = std::max(static_cast<int>(cameraFollowTransform.size()) - 1, 0);
    return std::min(index + 1, last);
}

void SkyDiver::SetCameraTarget(GameObject* follow)
{
    if (FollowCamera* cam = autoCam.Get()) {
        cam->target = follow;
        // The skydiver's own follow points are chased exactly; only the flight rides at an offset.
        cam->offset = glm::vec3(0.0f);
    }
}

} // namespace dz
