#pragma once

#include "platform/core/Component.hpp"

#include <string>

namespace dz {

// Marks its object on the player's map while the object is active (objectives, pickups).
class MapMarker : public Component {
  public:
    std::string label;
    bool showOnMap = true;

    bool Visible() const { return showOnMap && IsActiveAndEnabled(); }
};

} // namespace dz
