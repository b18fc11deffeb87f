#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/kit/LoadingHandoff.hpp"

#include <string>

namespace dz {

class Text;

// One row of the combat kit's load view: a saved slot and the progress stored with it. The view refreshes each
// row when it opens (Init); pressing the row loads its slot. Owned by its object.
class LoadSlot : public Component {
  public:
    int slotID = 0;
    Ref<Text> label;
    // The kit's loading scene, which restores the slot into the level it loads.
    std::string loadingScene;
    // The keys the loading scene reads, set by the game; without them the row loads nothing.
    LoadingHandoff handoff;

    // Writes "Slot N: P%" for a slot that was saved, "Slot N: empty" for one that never was.
    void Init();
    // A saved slot: the active scene again through the loading scene, at normal speed, with the slot restored
    // once it is built. A slot never saved loads nothing.
    void Load();
    bool Saved() const;
};

} // namespace dz
