#pragma once

#include "platform/core/Component.hpp"

#include <cstddef>
#include <glm/vec3.hpp>
#include <vector>

namespace dz {

// A patrol route: the world positions of its object's children, in child order.
class WaypointGroup : public Component {
  public:
    std::vector<glm::vec3> Points() const;
    // Without building the list: what a walker asks every frame.
    std::size_t Count() const;
    glm::vec3 PointAt(std::size_t index) const;
};

} // namespace dz
