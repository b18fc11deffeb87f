#pragma once

#include <string_view>

// The names the battle royale publishes beyond the levels' common ones (names/Levels.hpp): the safe zone, the
// spawners, the helicopter-and-skydiver set, the supply drone and the loot-box screen.
namespace dz::names::battle_royale {

// The safe zone's volumes: each is tagged with its own name, which the zone damage asks the volume for.
inline constexpr std::string_view kSafeAreas = "SafeAreas";
inline constexpr std::string_view kDangerZone = "DangerZone";
inline constexpr std::string_view kSafeZone = "SafeZone";
inline constexpr std::string_view kDangerZoneTag = kDangerZone;
inline constexpr std::string_view kSafeZoneTag = kSafeZone;
// The zone's countdown on the HUD and its text.
inline constexpr std::string_view kTimeZome = "TimeZome";
inline constexpr std::string_view kWaitTimeText = "WaitTimeText";

// The spawners. A spawn point's name is the prefix followed by its number, from 1.
inline constexpr std::string_view kEnemySpawner = "EnemySpawner";
inline constexpr std::string_view kEnemySpawnPoints = "EnemySpawnPoints";
inline constexpr std::string_view kEnemySpawnPoint = "EnemySpawnPoint";
inline constexpr std::string_view kAmmoSpawner = "AmmoSpawner";
inline constexpr std::string_view kHealthSpawner = "HealthSpawner";

// The helicopter-and-skydiver set. A drop point's name is the prefix followed by its number, from 1.
inline constexpr std::string_view kHelipad = "Helipad";
inline constexpr std::string_view kFollowCamera = "FollowCamera";
inline constexpr std::string_view kHeliTarget = "HeliTarget";
inline constexpr std::string_view kDropPoint = "DropPoint";
inline constexpr std::string_view kHelicopter = "Helicopter";
inline constexpr std::string_view kStairs = "Stairs";
inline constexpr std::string_view kPlayerHoldingPoint = "PlayerHoldingPoint";
inline constexpr std::string_view kMainRotor = "MainRotor";
inline constexpr std::string_view kTailRotor = "TailRotor";
inline constexpr std::string_view kLeftDoor = "LeftDoor";
inline constexpr std::string_view kRightDoor = "RightDoor";
inline constexpr std::string_view kSkyDiver = "SkyDiver";
inline constexpr std::string_view kParachute = "Parachute";
inline constexpr std::string_view kSkyDiverUI = "SkyDiverUI";
inline constexpr std::string_view kJumpButton = "JumpButton";
inline constexpr std::string_view kParachuteButton = "ParachuteButton";
inline constexpr std::string_view kUpDownSlider = "UpDownSlider";

// The supply drone, its goal and the box it carries.
inline constexpr std::string_view kDrone = "Drone";
inline constexpr std::string_view kDroneTarget = "DroneTarget";
inline constexpr std::string_view kHangingLootBox = "lootbox";
// Each loot box's lid and the state its animator plays when the box opens.
inline constexpr std::string_view kLootBoxLid = "Lid";
inline constexpr std::string_view kLidOpenState = "Open";

// The loot-box screen: its panels and the buttons on them.
inline constexpr std::string_view kLootBoxScreen = "LootBoxScreen";
inline constexpr std::string_view kWatchVideoPanel = "pnl_WatchVideo";
inline constexpr std::string_view kNoVideoPanel = "pnl_NoVideo";
inline constexpr std::string_view kCollectRewardPanel = "pnl_CollectReward";
inline constexpr std::string_view kPrizeImage = "img_Prize";
inline constexpr std::string_view kWatchVideoButton = "btn_WatchVideo";
inline constexpr std::string_view kOkButton = "btn_OK";
inline constexpr std::string_view kCollectRewardButton = "btn_CollectReward";
inline constexpr std::string_view kCancelButton = "btn_Cancel";
inline constexpr std::string_view kOpenBoxButton = "btn_OpenBox";

// Every object above, found by name once the level is built (inactive ones included).
inline constexpr std::string_view kObjects[] = {
    kSafeAreas,          kDangerZone,
    kSafeZone,           kTimeZome,
    kWaitTimeText,       kEnemySpawner,
    kEnemySpawnPoints,   kAmmoSpawner,
    kHealthSpawner,      kHelipad,
    kFollowCamera,       kHeliTarget,
    kHelicopter,         kStairs,
    kPlayerHoldingPoint, kMainRotor,
    kTailRotor,          kLeftDoor,
    kRightDoor,          kSkyDiver,
    kParachute,          kSkyDiverUI,
    kJumpButton,         kParachuteButton,
    kUpDownSlider,       kDrone,
    kDroneTarget,        kHangingLootBox,
    kLootBoxScreen,      kWatchVideoPanel,
    kNoVideoPanel,       kCollectRewardPanel,
    kPrizeImage,         kWatchVideoButton,
    kOkButton,           kCollectRewardButton,
    kCancelButton,       kOpenBoxButton,
};
// Every prefix above, found with the number 1 after it.
inline constexpr std::string_view kNumbered[] = {kEnemySpawnPoint, kDropPoint};

} // namespace dz::names::battle_royale
