#pragma once

#include <string>
#include <string_view>

// Every preference key and scene name the game uses, written once. Composed keys are built by one function
// each, with numbers in plain decimal.
namespace dz::keys {

inline constexpr std::string_view kGameMode = "GameMode";
inline constexpr std::string_view kBattleRoyaleMode = "Battle Royale Mode";
inline constexpr std::string_view kCampaignMode = "Campaign Mode";
inline constexpr std::string_view kSceneToLoad = "sceneToLoad";
inline constexpr std::string_view kSlotLoaded = "slotLoaded_";
inline constexpr std::string_view kQuickSaveSlot = "quickSaveSlot";
inline constexpr std::string_view kBrightnessValue = "_BrightnessValue";
inline constexpr std::string_view kContrastValue = "_ContrastValue";
inline constexpr std::string_view kSoundsValue = "_SoundsValue";
inline constexpr std::string_view kCurrentSelectedCharacter = "CurrentSelectedCharacter";
inline constexpr std::string_view kAdsLeftRemoveAds = "ads_left_removeads";
inline constexpr std::string_view kRemoveAds = "RemoveAds";
inline constexpr std::string_view kRate = "rate";
inline constexpr std::string_view kVideoWatched = "ww";

// The game-value store and the loot boxes.
inline constexpr std::string_view kRadar = "radar";
inline constexpr std::string_view kPistol = "pistol";
inline constexpr std::string_view kSmg = "smg";
inline constexpr std::string_view kSniper = "sniper";
inline constexpr std::string_view kGrenade = "grenade";
inline constexpr std::string_view kPlayerWeapon = "playerWeapon";
inline constexpr std::string_view kGrenades = "Grenades";
inline constexpr std::string_view kPistolAmo = "pistolAmo";
inline constexpr std::string_view kSmgAmo = "smgAmo";
inline constexpr std::string_view kSniperAmo = "sniperAmo";
inline constexpr std::string_view kWeaponType = "weaponType";
inline constexpr std::string_view kPrimaryWeapon = "primaryWeapon";
inline constexpr std::string_view kSecondaryWeapon = "secondaryWeapon";
inline constexpr std::string_view kDollars = "Dollars";
inline constexpr std::string_view kPlayerSecondaryWeapon = "playerSecondaryWeapon";
inline constexpr std::string_view kSound = "sound";
inline constexpr std::string_view kMusic = "music";
inline constexpr std::string_view kSelectedLevel = "selectedLevel";
inline constexpr std::string_view kLevel = "level";
inline constexpr std::string_view kSensitivity = "sensitivity";
inline constexpr std::string_view kDefault = "default";
inline constexpr std::string_view kIsManualShoot = "isManualShoot";

// Defaults read when a key is absent.
inline constexpr float kDefaultBrightness = 1.0f;
inline constexpr float kDefaultContrast = 1.0f;
inline constexpr float kDefaultSounds = 1.0f;
inline constexpr int kDefaultAdsLeftRemoveAds = 5;
// The value of kSlotLoaded that means a fresh start rather than a saved slot.
inline constexpr int kFreshSlot = -1;

// Only this exact value selects the battle royale; anything else, letter case aside, is the campaign.
bool IsBattleRoyale(std::string_view gameMode);

enum class AchievementType { EnemyKill = 0, HeadShot = 1 };
std::string_view AchievementTypeName(AchievementType type);
enum class AchievementField { Value, Completed, Collected };
// "Ach" + type name + "Value" | "Completed" | "Collected".
std::string AchievementKey(AchievementType type, AchievementField field);

enum class SaveField { PosX, PosY, PosZ, RotX, RotY, RotZ };
// "saveTriggerId_" + slot + "_posX" and its five siblings.
std::string SaveTriggerKey(int slot, SaveField field);

} // namespace dz::keys

namespace dz::scenes {

// The build list; indices never move.
inline constexpr std::string_view kBoot = "Boot";
inline constexpr std::string_view kMainMenu = "MainMenu";
inline constexpr std::string_view kLoadingScreen = "LoadingScreen";
inline constexpr std::string_view kBattleRoyale = "BattleRoyale";
inline constexpr std::string_view kCampaign = "Campaign";
inline constexpr std::string_view kConsent = "Consent";
inline constexpr std::string_view kAdDemo = "AdDemo";
inline constexpr int kMainMenuIndex = 1;
// Where the ad manager goes after its start-up when it is set to load a scene.
inline constexpr int kLoadingScreenIndex = 2;

} // namespace dz::scenes
