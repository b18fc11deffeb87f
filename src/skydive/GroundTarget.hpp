#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace dz {

class GameObject;

// Marks where the skydiver takes cover after a landing on the target: the level designer puts one in a scene
// that lands in cover mode, and the skydiver walks to its `target`. Owned by its scene object.
class GroundTarget : public Component {
  public:
    Ref<GameObject> target;
};

} // namespace dz
