#pragma once

#include "platform/core/Component.hpp"

#include <glm/vec3.hpp>

namespace dz {

class Rigidbody;

enum class ColliderShape { Box, Sphere, Capsule };

// A collision volume on a scene object, solid or a trigger. Its size follows the object's world scale,
// also when that changes at run time. A collider with no rigid body on its object or a parent is static
// level geometry: the navigation mesh is built from those.
class Collider : public Component {
  public:
    glm::vec3 center{0.0f};
    bool isTrigger = false;

    virtual ColliderShape Shape() const = 0;
};

class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f};
    ColliderShape Shape() const override { return ColliderShape::Box; }
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    ColliderShape Shape() const override { return ColliderShape::Sphere; }
};

// Axis 0 = x, 1 = y, 2 = z, in the object's own frame.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    ColliderShape Shape() const override { return ColliderShape::Capsule; }
};

} // namespace dz
