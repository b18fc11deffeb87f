#pragma once

#include "platform/physics/Collider.hpp"

#include <glm/vec3.hpp>

namespace dz {

// A box volume: `size` is its full extent along the object's own axes, before the object's world scale.
// Owned by its object like any component.
class BoxCollider final : public Collider {
  public:
    glm::vec3 size{1.0f};

    ColliderShape Shape() const override;
};

} // namespace dz
