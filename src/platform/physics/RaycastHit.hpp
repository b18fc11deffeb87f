#pragma once

#include <glm/vec3.hpp>

namespace dz {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a ray cast hit, filled by Physics::Raycast. A value owned by the caller. The collider pointer is good
// for the frame of the cast only: keep a Ref<Collider> to hold on to it longer.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;

    // The collider's object, transform and the Rigidbody that carries it; nullptr when nothing was hit.
    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

} // namespace dz
