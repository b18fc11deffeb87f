#pragma once

#include "platform/core/Component.hpp"

#include <glm/vec3.hpp>

namespace dz {

enum class ColliderShape { Box, Sphere, Capsule };

// A collision volume on a scene object, solid or a trigger; its object owns it. Its size follows the object's world
// scale, also when that changes at run time. A collider with no enabled Rigidbody on its object or a parent is static
// level geometry (the navigation mesh is built from those); moving its object is allowed and exact.
class Collider : public Component {
  public:
    glm::vec3 center{0.0f};
    bool isTrigger = false;

    virtual ColliderShape Shape() const = 0;
};

} // namespace dz

// Code that reads colliders almost always needs the concrete kinds to read their sizes, so they come along.
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
