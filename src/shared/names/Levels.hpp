#pragma once

#include "platform/input/Input.hpp"
#include "platform/kit/Walker.hpp"
#include "platform/physics/LayerMask.hpp"

#include <string_view>

// The names both levels publish, written once: the level builders spell their objects, tags and animator states
// from here, and game code, the autoplay player and the program's own checks find them by the same constants.
namespace dz::names::levels {

// Tags that trigger volumes ask the other collider for.
inline constexpr std::string_view kPlayerTag = "Player";
inline constexpr std::string_view kEnemyTag = "Enemy";
// A pre-placed enemy group's volume.
inline constexpr std::string_view kNpcSpawnTag = "npcSpawn";

// The match's own objects.
inline constexpr std::string_view kGameManager = "GameManager";
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kPlayerCamera = "PlayerCamera";
inline constexpr std::string_view kWeaponSpawner = "WeaponSpawner";

// The HUD canvas and what a player presses on it.
inline constexpr std::string_view kHud = "HUD";
inline constexpr std::string_view kFireButton = "FireButton";
inline constexpr std::string_view kReloadButton = "ReloadButton";
inline constexpr std::string_view kPickUpButton = "PickUpButton";
inline constexpr std::string_view kObjectiveButton = "ObjectiveButton";
inline constexpr std::string_view kPopup = "Popup";
inline constexpr std::string_view kOpenPauseMenu = "openPauseMenu";

// The fade covers; "Fader" is also the canvas that opening a view leaves on.
inline constexpr std::string_view kFader = "Fader";
inline constexpr std::string_view kScreenFader = "ScreenFader";

// The views over the match: the ad overlay's canvas, which opening a view leaves on, the views' controller and
// its views, and the buttons that lead out of them.
inline constexpr std::string_view kAdLoader = "AdLoader";
inline constexpr std::string_view kUIController = "UIController";
inline constexpr std::string_view kPauseMenu = "PauseMenu";
inline constexpr std::string_view kGameOverView = "GameOverView";
inline constexpr std::string_view kObjectiveView = "ObjectiveView";
inline constexpr std::string_view kSaveMenu = "SaveMenu";
inline constexpr std::string_view kLoadGameView = "LoadGameView";
inline constexpr std::string_view kEndPanel = "EndPanel";
inline constexpr std::string_view kClosePauseMenu = "closePauseMenu";
inline constexpr std::string_view kHideMenus = "hideMenus";
inline constexpr std::string_view kCloseLoadGame = "closeLoadGame";
inline constexpr std::string_view kSkipVideo = "SkipVideo";
// The save view's buttons and the load view's rows, one per slot: the prefix followed by the slot's number, from
// 1; each row's words on its child "SlotText".
inline constexpr std::string_view kSaveSlotPrefix = "SaveSlot";
inline constexpr std::string_view kLoadSlots = "LoadSlots";
inline constexpr std::string_view kLoadSlotPrefix = "LoadSlot";
inline constexpr std::string_view kSlotText = "SlotText";
// The large banner of the pause and game-over views.
inline constexpr std::string_view kBannerManager = "BannerManager";
// The end panel's buttons.
inline constexpr std::string_view kRestartButton = "Restart";
inline constexpr std::string_view kMainMenuButton = "MainMenu";
inline constexpr std::string_view kNextButton = "Next";

// The views' animator states, on the "UIController" object.
inline constexpr std::string_view kOpenPauseMenuState = "OpenPauseMenu";
inline constexpr std::string_view kClosePauseMenuState = "ClosePauseMenu";
inline constexpr std::string_view kGameOverOpenState = "GameOverOpen";
inline constexpr std::string_view kGameOverCloseState = "GameOverClose";
inline constexpr std::string_view kOpenObjectiveState = "OpenObjective";
inline constexpr std::string_view kCloseObjectiveState = "CloseObjective";
inline constexpr std::string_view kSaveGameOpenState = "saveGameUI_open";
inline constexpr std::string_view kLoadGameOpenState = "loadGameOpen";
inline constexpr std::string_view kLoadGameCloseState = "loadGameClose";

// The axes a player drives in a match: walking (the touch controls' and the skydive's) and looking (the kit's
// first-person legs declare these).
inline constexpr std::string_view kHorizontalAxis = Input::kHorizontal;
inline constexpr std::string_view kVerticalAxis = Input::kVertical;
inline constexpr std::string_view kLookXAxis = Walker::kLookX;
inline constexpr std::string_view kLookYAxis = Walker::kLookY;

// Every object above, found by name in both levels once they are built (inactive ones included).
inline constexpr std::string_view kObjects[] = {
    kGameManager,    kPlayer,          kPlayerCamera,  kWeaponSpawner, kHud,           kFireButton,     kReloadButton,
    kPickUpButton,   kObjectiveButton, kPopup,         kOpenPauseMenu, kFader,         kScreenFader,    kAdLoader,
    kUIController,   kPauseMenu,       kGameOverView,  kObjectiveView, kSaveMenu,      kLoadGameView,   kEndPanel,
    kClosePauseMenu, kHideMenus,       kCloseLoadGame, kSkipVideo,     kRestartButton, kMainMenuButton, kNextButton,
    kLoadSlots,      kSlotText,        kBannerManager,
};
// Every prefix above, found with the number 1 after it.
inline constexpr std::string_view kNumbered[] = {kSaveSlotPrefix, kLoadSlotPrefix};
inline constexpr std::string_view kStates[] = {
    kOpenPauseMenuState,  kClosePauseMenuState, kGameOverOpenState, kGameOverCloseState, kOpenObjectiveState,
    kCloseObjectiveState, kSaveGameOpenState,   kLoadGameOpenState, kLoadGameCloseState,
};

} // namespace dz::names::levels

// The object layers of our levels: physics masks and ray casts are built from these.
namespace dz::names::levels::layers {

inline constexpr int kDefault = 0;
inline constexpr int kGround = 8;
inline constexpr int kStairs = 9;
inline constexpr int kTarget = 10;
inline constexpr int kPlayer = 11;
inline constexpr int kEnemy = 12;
inline constexpr int kZone = 13;
inline constexpr int kPickup = 14;

inline constexpr LayerMask kGroundMask = LayerMask::Of(kGround).With(kTarget);
inline constexpr LayerMask kShootMask = LayerMask::Of(kGround).With(kTarget).With(kEnemy);

} // namespace dz::names::levels::layers
