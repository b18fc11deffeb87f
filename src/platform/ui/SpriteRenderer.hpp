#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/Sprite.hpp"

#include <glm/vec4.hpp>

namespace dz {

// Shows a sprite in the scene itself rather than on a canvas, such as a menu background. Owned by its object.
class SpriteRenderer : public Component {
  public:
    Sprite sprite;
    glm::vec4 color{1.0f};
};

} // namespace dz
