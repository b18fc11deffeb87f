/*
 * Eases its object towards a target's pose, covering part of the remaining way at each LateUpdate.
 * With a zero offset the goal is the target's own position and rotation; otherwise it is the
 * offset point carried along by the target, looking back at it. With no target the pose stays as
 * it is.
 */
#include "platform/camera/FollowCamera.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/math/Rotation.hpp"
#include "platform/time/GameClock.hpp"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dz {

namespace {
// Not-a-number speeds count as standing still rather than poisoning the pose.
float Fraction(float v)
{
    // Held at 1 so that a long frame lands on the goal instead of overshooting: 0.5 s at speed 4
    // gives 2, taken as 1.
    return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}
} // namespace

void FollowCamera::SetTarget(Transform* follow)
{
    target = follow != nullptr ? Ref<GameObject>(follow->gameObject()) : Ref<GameObject>();
}

void FollowCamera::LateUpdate()
{
    GameObject* t = target.Get();
    if (t == nullptr) {
        return;
    }
    float dt = Time().DeltaTime();
    float move = Fraction(dt * moveSpeed);
    float turn = Fraction(dt * turnSpeed);
    Transform& self = transform();
    glm::vec3 p = self.Position();
    glm::vec3 goal = t->transform().Position();
    glm::quat facing = t->transform().Rotation();
    if (offset != glm::vec3(0.0f)) {
        glm::vec3 toTarget = goal - t->transform().TransformPoint(offset);
        goal = t->transform().TransformPoint(offset);
        // Too short a vector has no usable direction, so the target's own rotation is kept.
        if (glm::length(toTarget) > 1e-6f) {
            facing = LookRotation(toTarget);
        }
    }
    glm::quat rotation = glm::slerp(self.Rotation(), facing, turn);
    self.SetPositionAndRotation(p + (goal - p) * move, rotation);
}

} // namespace dz
