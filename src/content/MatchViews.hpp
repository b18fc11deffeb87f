#pragma once

#include "platform/core/Ref.hpp"

namespace dz {
class Button;
class GameObject;
class UIController;
class World;
} // namespace dz

namespace dz::content {

// The views laid over a match, the same in both levels: the object "UIController" with the views' animator
// states, the pause menu and its five items, the game-over view holding the end panel, the objective briefing,
// the save and load views, and the ad overlay canvas "AdLoader". Buttons are named after the operation they call,
// texts after the fields that hold them. hud is the HUD canvas, which gets the pause button.
struct ViewParts {
    UIController* uiController = nullptr;
    // The pause button, on the HUD canvas: the HUD places it.
    Ref<Button> openPauseMenu;
};
ViewParts BuildViews(World& world, GameObject& hud);

} // namespace dz::content
