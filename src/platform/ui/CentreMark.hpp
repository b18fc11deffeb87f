#pragma once

#include "platform/core/Component.hpp"

#include <glm/vec4.hpp>

namespace dz {

// A crosshair the interface draws at the middle of its element's rectangle (on a full-screen canvas, the middle
// of the picture, where a first-person view aims). Drawn with the element and hidden with it, so a view that
// hides the canvas hides the mark too. Owned by its object.
class CentreMark : public Component {
  public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 0.9f};
    // Arm length and thickness in canvas units of the 720-high reference screen.
    float armLength = 14.0f;
    float thickness = 3.0f;
    // The empty middle, so the mark does not hide what it aims at.
    float gap = 5.0f;
};

} // namespace dz
