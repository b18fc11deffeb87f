#pragma once

#include <string>

namespace dz {

// The kind of gift a loot box holds; the number is what a designer stores on the box.
enum class GiftType : int { None = 0, DigitalCurrency = 1, GameWeapon = 2, GameGrenade = 3, Health = 4, Ammo = 5 };

// The gift configuration a level designer sets on each loot-box template: one record per kind, of which the box
// uses the one its GiftType names. Limits are drawn from [min, max), the upper bound excluded.
struct GameCurrency {
    std::string gameCurrencyKey;
    int min_CurrenyLimit = 0;
    int max_CurrencyLimit = 0;
};

struct GameWeapon {
    std::string gameWeaponKey;
    // A slot in the player's weapon list.
    int weaponIndex = 0;
};

struct GameGrenade {
    std::string gameGrenadeKey;
    int min_GrenadeLimit = 0;
    int max_GrenadeLimit = 0;
};

struct PlayerHealth {
    std::string playerHealthKey;
    int min_LimitHealth = 0;
    int max_LimitHealth = 0;
};

struct Ammo {
    // A slot in the player's weapon list.
    int weaponIndex = 0;
    int min_LimitAmmo = 0;
    int max_LimitAmmo = 0;
};

struct GameGifts {
    GameCurrency digitalCurrency;
    GameWeapon weapon;
    GameGrenade grenade;
    PlayerHealth health;
    Ammo ammo;
};

} // namespace dz
