#pragma once

#include <optional>
#include <string>

namespace dz {

// What the menus and the kit's loading scene agree on, named by the game, which sets it on the loading screen
// and on each load slot: the preference key a menu writes the scene to load under, the key of the saved slot to
// restore, the scene loaded when the first names none, and the slot value that means a fresh start. The kit
// spells none of them; a field left unset makes its reader do nothing but say so.
struct LoadingHandoff {
    std::string sceneToLoadKey;
    std::string slotLoadedKey;
    std::string fallbackScene;
    std::optional<int> freshStartSlot;
};

} // namespace dz
