#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/SceneEvent.hpp"

namespace dz {

// Listeners for the pointer entering an interface element, such as a menu item that describes itself or plays
// a hover sound. Owned by the element's object; raised by Input::Hover.
class PointerEvents : public Component {
  public:
    SceneEvent<> onPointerEnter;
};

} // namespace dz
