#pragma once

#include "platform/core/Component.hpp"

#include <glm/vec3.hpp>

namespace dz {

class Physics;
class Rigidbody;
struct ColliderProxy;

enum class ColliderShape { Box, Sphere, Capsule };

// A collision volume on a scene object, solid or a trigger; its object owns it and the World's Physics
// service tracks it while it is enabled on an active object. Its size follows the object's world scale, also
// when that changes at run time. A collider with no enabled Rigidbody on its object or a parent is static
// level geometry (the navigation mesh is built from those); moving its object is allowed and exact.
//
// Which overlaps are reported: a pair of colliders calls OnTriggerEnter / OnTriggerExit when at least one of
// the two is a trigger and neither is static solid geometry (a non-trigger collider without a Rigidbody).
// So triggers see each other and every collider that has a Rigidbody, whether or not anything moves them,
// and level geometry never trips a trigger, so a volume resting on the ground stays quiet. A solid that
// should trip triggers gets a (kinematic) Rigidbody. Colliders of one object, or of one Rigidbody, never pair.
class Collider : public Component {
  public:
    glm::vec3 center{0.0f};
    bool isTrigger = false;

    virtual ColliderShape Shape() const = 0;

    // The enabled Rigidbody that carries this collider, nearest first from its own object up, or nullptr.
    Rigidbody* AttachedRigidbody() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class Physics;
    ColliderProxy* proxy_ = nullptr;
};

} // namespace dz

// Code that reads colliders almost always needs the concrete kinds to read their sizes, so they come along.
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
