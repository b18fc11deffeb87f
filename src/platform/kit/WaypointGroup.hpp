#pragma once

#include "platform/core/Component.hpp"

#include <glm/vec3.hpp>
#include <vector>

namespace dz {

// A patrol route: the world positions of its object's children, in child order.
class WaypointGroup : public Component {
  public:
    std::vector<glm::vec3> Points() const;
};

} // namespace dz
