#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace dz {

class GameObject;

// The elements the arrow keys move the focus to from this selectable, where the scene wants other than the
// nearest one in that direction. Owned by the selectable's object; an empty, hidden or covered neighbour leaves
// the nearest one to the event system.
class SelectableNeighbours : public Component {
  public:
    Ref<GameObject> up;
    Ref<GameObject> down;
    Ref<GameObject> left;
    Ref<GameObject> right;
};

} // namespace dz
