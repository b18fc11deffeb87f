#pragma once

#include <string_view>

// What the loading scene reads: the preference keys a menu writes before it loads that scene, the scene it falls
// back to, and the slot value that means a fresh start. The game's key list refers to these, so that each is
// spelled in one place.
namespace dz::loading {

inline constexpr std::string_view kSceneToLoadKey = "sceneToLoad";
inline constexpr std::string_view kSlotLoadedKey = "slotLoaded_";
inline constexpr std::string_view kMainMenuScene = "MainMenu";
inline constexpr int kFreshStartSlot = -1;

} // namespace dz::loading
