#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace dz {

class Text;

// One row of the combat kit's load view: a saved slot and the progress stored with it. The view refreshes each
// row when it opens (Init). Owned by its object.
class LoadSlot : public Component {
  public:
    int slotID = 0;
    Ref<Text> label;

    // Writes "Slot N: P%" for a slot that was saved, "Slot N: empty" for one that never was.
    void Init();
};

} // namespace dz
