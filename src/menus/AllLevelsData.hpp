#pragma once

#include "platform/ui/Sprite.hpp"

#include <string>

namespace dz {

// One card of the menu's level browser, as the designer describes it, in browsing order.
struct AllLevelsData {
    std::string LevelTitle;
    std::string LevelDescription;
    std::string SceneToLoad;
    Sprite LevelSprite;
    // The mode the card's level is played in, handed over with its scene: the browser mixes battle-royale and
    // campaign cards, and a level started in the other kind's mode has nothing to play. Empty keeps the stored one.
    std::string GameMode;
};

} // namespace dz
