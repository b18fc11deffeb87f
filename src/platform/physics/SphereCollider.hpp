#pragma once

#include "platform/physics/Collider.hpp"

namespace dz {

// A sphere volume. A sphere stays a sphere under any scale: its radius grows with the largest of the three
// world scale factors. Owned by its object like any component.
class SphereCollider final : public Collider {
  public:
    float radius = 0.5f;

    ColliderShape Shape() const override;
};

} // namespace dz
