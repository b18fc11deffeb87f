#pragma once

#include "platform/ui/Sprite.hpp"

#include <string>

namespace dz {

// One entry of the menu's level list, as the designer describes it, in display order.
struct LevelItemsConfiguration {
    // Also decides the mode: only the exact "Battle Royale Mode" starts the battle royale.
    std::string levelName;
    bool hasSubLevel = false;
    std::string subLevelName;
    bool isLocked = false;
    std::string levelToLoad;
    Sprite levelImage;
};

} // namespace dz
