#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/Sprite.hpp"

#include <glm/vec4.hpp>
#include <string>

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
    // Drawing only, and so never on the timeline: a bar's track, the length behind its fill drawn in this colour
    // (none while it is clear), so that a bar reads as a bar however little of it is filled.
    glm::vec4 track{0.0f};
    // Drawing only: the words that say what the picture holds or counts, in white, at captionPlace.
    std::string caption;
    enum class CaptionPlace {
        // A heading along the top of the rect, over a panel's own contents.
        Top,
        // Beside the rect on its left, outside it, as a bar's name is.
        Left,
    };
    CaptionPlace captionPlace = CaptionPlace::Top;

    float FillAmount() const { return fillAmount_; }
    // Held in [0, 1]; a value that is not a number is refused with a warning and the fill stays.
    void SetFillAmount(float amount);

  private:
    float fillAmount_ = 1.0f;
};

} // namespace dz
