#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/PerWorld.hpp"
#include "platform/core/Ref.hpp"
#include "shared/PrefKeys.hpp"

#include <string>
#include <string_view>

namespace dz {

class GameObject;
class World;

// The game values kept in the preference store under fixed keys (money, grenades, the chosen weapons, sound and
// music), with the loot boxes' gifts added to them. Its operations are static and work on the World's store
// whether or not a GameConfiguration object exists; the object, when a scene carries one, writes the first-run
// defaults and is kept across scene loads, one per World.
class GameConfiguration : public Component {
  public:
    static constexpr std::string_view radarKey = keys::kRadar;
    static constexpr std::string_view pistolKey = keys::kPistol;
    static constexpr std::string_view SMGKey = keys::kSmg;
    static constexpr std::string_view SniperKey = keys::kSniper;
    static constexpr std::string_view grenade = keys::kGrenade;
    static constexpr std::string_view selectedWeapon = keys::kPlayerWeapon;
    static constexpr std::string_view grenadeAmo = keys::kGrenades;
    static constexpr std::string_view pistolAmo = keys::kPistolAmo;
    static constexpr std::string_view smgAmo = keys::kSmgAmo;
    static constexpr std::string_view sniperAmo = keys::kSniperAmo;
    static constexpr std::string_view selectedLastWeaponTypeKey = keys::kWeaponType;
    static constexpr std::string_view selectedLastPrimaryWeaponKey = keys::kPrimaryWeapon;
    static constexpr std::string_view selectedLastSecondaryWeaponKey = keys::kSecondaryWeapon;
    static constexpr std::string_view gameCashKey = keys::kDollars;
    static constexpr std::string_view selectedSecondaryWeapon = keys::kPlayerSecondaryWeapon;
    static constexpr std::string_view gameSoundKey = keys::kSound;
    static constexpr std::string_view gameMusicKey = keys::kMusic;
    static constexpr std::string_view selectedLevelKey = keys::kSelectedLevel;
    static constexpr std::string_view levelKey = keys::kLevel;
    static constexpr std::string_view sensitivityKey = keys::kSensitivity;
    static constexpr std::string_view defaultValueKey = keys::kDefault;

    // The one live GameConfiguration of a World.
    static constexpr PerWorld<Ref<GameConfiguration>> instance{};

    void Awake() override;

    // Adds value to the integer under keyName (absent reads 0) and stores the sum, never below 0 and never past
    // the largest integer the store holds.
    static void SetVariableIntegerGameKeyValue(World& world, std::string_view keyName, int value);
    static int GetIntegerGameKeyValue(World& world, std::string_view keyName);
    static void SetIntegerGameKeyValue(World& world, std::string_view keyName, int value);
    static float GetFloatGameKeyValue(World& world, std::string_view keyName);
    static void SetFloatGameKeyValue(World& world, std::string_view keyName, float value);
    // "null" when the key is absent.
    static std::string GetStringGameKeyValue(World& world, std::string_view keyName);
    static void SetStringGameKeyValue(World& world, std::string_view keyName, std::string_view value);
    // Shows or hides object; nothing for an absent one.
    static void SetGameObjectActive(GameObject* object, bool value);
    // The click of the object named "ButtonClick", while the sound setting is 0 (on).
    static void PlayButtonSound(World& world);
};

} // namespace dz
