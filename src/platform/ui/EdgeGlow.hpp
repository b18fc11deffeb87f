#pragma once

#include "platform/core/Component.hpp"

#include <glm/vec4.hpp>

namespace dz {

// A glow along the four edges of its element's rectangle, strongest at the edge and fading inwards: on a
// full-screen canvas, a tint round the picture's border that leaves its middle clear. Whoever drives it sets the
// colour frame by frame; it is drawing only, never an event, and shows nothing while the colour is clear. Owned by
// its object.
class EdgeGlow : public Component {
  public:
    glm::vec4 color{0.0f};
    // How far in from each edge the glow reaches, in canvas units of the 720-high reference screen.
    float depth = 90.0f;
};

} // namespace dz
