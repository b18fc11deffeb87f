#pragma once

#include "platform/core/Component.hpp"

namespace dz {

// The root of a layer of interface elements. A scene has several (the HUD, the views, the fade cover); the
// gameplay views find them all and switch their objects off and on. Owned by its object.
class Canvas : public Component {
  public:
    // Canvases with a higher order are drawn over lower ones.
    int sortingOrder = 0;
};

} // namespace dz
