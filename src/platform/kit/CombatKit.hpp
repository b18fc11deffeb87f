#pragma once

#include "platform/core/Ref.hpp"
#include "platform/core/World.hpp"

#include <functional>

namespace dz {

class GameObject;

enum class KitMatchEvent { EnemySpawned, EnemyKilled };

class FirstPersonPlayer;

// The combat kit's state of one World: the player in play, and the calls the kit makes into the game. The kit
// knows no game class: the game installs these hooks (the match's bridge does it when the level wakes); a hook
// left empty is skipped.
class CombatKit : public WorldService {
  public:
    // After the engine's services: the kit's hooks into the game.
    static constexpr ServiceOrder kServiceOrder{90};

    static CombatKit& Of(World& world);

    // The first-person player that started last; enemies hunt and hit it.
    Ref<FirstPersonPlayer> player;

    // The first-person player started: the game adds its object to the first-person set.
    std::function<void(GameObject& player)> playerStarted;
    // An enemy started (spawned) or was killed.
    std::function<void(KitMatchEvent)> matchEvent;
    // A kill by a head shot.
    std::function<void()> headShotKill;
    // The reticle is on something that can be picked up, or no longer is.
    std::function<void(bool canPickUp)> pickupReticle;
    // Saving a slot: the game writes what it keeps for the slot and returns the progress percentage shown on it.
    std::function<float(int slot)> saveSlot;
    // The save screen opened over the match: the game hides its own menus.
    std::function<void()> hideMenus;
};

} // namespace dz
