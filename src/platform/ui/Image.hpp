#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/Sprite.hpp"

#include <glm/vec4.hpp>

namespace dz {

// A picture on a canvas: icons, covers, and the bars that fill from 0 to 1 (health, stamina, loading). Owned
// by its object. Changes of the fill amount are observable events on the timeline ("fill").
class Image : public Component {
  public:
    Sprite sprite;
    // Red, green, blue and opacity, each 0 to 1; faders change the opacity.
    glm::vec4 color{1.0f};
    // Whether the picture stops the pointer from reaching what is drawn behind it, as the backdrop of a popup or
    // of a screen laid over another does. Off by default: the HUD's pictures let touches through to the game.
    bool raycastTarget = false;

    float FillAmount() const { return fillAmount_; }
    // Held in [0, 1]; a value that is not a number is refused with a warning and the fill stays.
    void SetFillAmount(float amount);

  private:
    float fillAmount_ = 1.0f;
};

} // namespace dz
