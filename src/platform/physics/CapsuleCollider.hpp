#pragma once

#include "platform/physics/Collider.hpp"

namespace dz {

// A capsule volume along one of the object's own axes: `direction` 0 = x, 1 = y, 2 = z. `height` is the full
// length, end caps included, and is never less than the diameter. Under scale the length follows the scale
// of that axis and the radius the larger of the other two, so a capsule stays a capsule.
// Owned by its object like any component.
class CapsuleCollider final : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape Shape() const override;
};

} // namespace dz
