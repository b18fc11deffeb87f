#pragma once

#include "platform/core/Component.hpp"

#include <glm/vec2.hpp>

namespace dz {

// Layout of an interface element inside its parent rectangle: where its pivot sits relative to its anchors and
// how large it is, in canvas pixels. A component of the element's object, set by the scene; headless, nothing
// is laid out from it, but menus and notices move and size their elements through it.
class RectTransform : public Component {
  public:
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
};

} // namespace dz
