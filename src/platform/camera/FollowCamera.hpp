#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

#include <glm/vec3.hpp>

namespace dz {

class GameObject;
class Transform;

// A camera rig that chases a target: each frame, after the game has moved things, it closes the fraction
// clamp01(dt * moveSpeed) of the way to the target's position (or to a point offset from it) and turns the fraction
// clamp01(dt * turnSpeed) of the way to its rotation (dt = scaled frame time). Owned by its object; it stands still
// while disabled or while it has no target (none set, or the target destroyed).
class FollowCamera : public Component {
  public:
    Ref<GameObject> target;
    float moveSpeed = 1.0f;
    float turnSpeed = 1.0f;
    // The point chased, in the target's own space (turned with it): zero chases the target itself. Riding at an
    // offset, the camera turns toward facing the target rather than toward the target's own rotation.
    glm::vec3 offset{0.0f};

    // nullptr clears the target.
    void SetTarget(Transform* follow);

  protected:
    void LateUpdate() override;
};

} // namespace dz
