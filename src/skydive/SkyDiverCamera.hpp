#pragma once

#include "platform/time/Sequence.hpp"

namespace dz {

class FollowCamera;
class GameObject;
class SkyDiver;
class SkyDiverHelicopter;
class Transform;

// The skydiver's camera work: which follow point the rig chases and how fast, the ride aboard, the jump pose,
// the look-at while the parachute opens, the ground-proximity view and the landing shake. Owned by the
// SkyDiver, whose designer-set camera fields (`autoCam`, `cameraFollowTransform`, `cameraMoveSpeed`, ...) it
// reads and writes; its sequences run as the skydiver's own, started through the skydiver's operations.
class SkyDiverCamera {
  public:
    explicit SkyDiverCamera(SkyDiver& diver) : diver_(diver) {}

    Sequence CameraSpeed(float speedMutiply);
    Sequence SwitchCameraWait(int index, float wait);
    void CameraLookAt(bool _isLookAt, int _index);
    Sequence LookAt();
    void ObjectLookAt(Transform* lookAtTransform);
    Sequence ShakeCameraControl();
    // Under the parachute, once the ground ray has been cast: near ground, the low follow point; far, the high.
    void GroundProximityView();

    // Entry i of cameraFollowTransform, or nullptr when the list is shorter or the entry is empty.
    GameObject* FollowPoint(int i) const;
    // The follow index one further, held at the last follow point so that it never reads past the list.
    int NextFollowIndex(int index) const;
    void SetTarget(GameObject* follow);
    void Follow(int entry) { SetTarget(FollowPoint(entry)); }
    void SetEnabled(bool enabled);
    void SetMoveSpeed(float speed);

    void Detach();
    // On the walk: the camera starts where the skydiver stands, which is also where it glides back to aboard.
    void StartAtDiver(SkyDiverHelicopter* heli);
    void FollowWalk();
    void RideAboard(SkyDiverHelicopter* heli);
    void WatchBoarding(SkyDiverHelicopter& heli, float dt);
    void TakeJumpPose();
    void FollowJump();
    void FollowDescent();
    void RideWithDiver();
    void Hide();

  private:
    FollowCamera* Rig() const;

    SkyDiver& diver_;
};

} // namespace dz
