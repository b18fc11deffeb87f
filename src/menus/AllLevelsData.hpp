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
};

} // namespace dz
