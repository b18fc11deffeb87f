/*
 * Moves and turns a camera rig part of the way to its target in LateUpdate.
 */
#include "platform/camera/FollowCamera.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/time/GameClock.hpp"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

namespace dz {

namespace {
// Not-a-number speeds count as standing still rather than poisoning the pose.
float Clamp01(float v)
{
    // A NaN fails the comparison and gives 0, as negatives do; the cap at 1 keeps the rig from
    // overshooting.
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
    float move = Clamp01(dt * moveSpeed);
    float turn = Clamp01(dt * turnSpeed);
    Transform& self = transform();
    glm::vec3 p = self.Position();
    glm::vec3 goal = t->transform().Position();
    glm::quat rotation = glm::slerp(self.Rotation(), t->transform().Rotation(), turn);
    // With dt 0.02 and moveSpeed 5, move is 0.1: a target 10 units off draws the rig 1 unit
    // closer.
    self.SetPositionAndRotation(p + (goal - p) * move, rotation);
}

} // namespace dz
