#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/kit/EnemyType.hpp"
#include "platform/kit/Weapon.hpp"
#include "platform/physics/LayerMask.hpp"

#include <glm/vec3.hpp>
#include <optional>
#include <vector>

namespace dz {

class GameObject;
class Pickup;

// The first-person player of the combat kit: hit points, the weapon list in slot order, the current weapon
// and grenade type, and the weapon switch. Registers its object with the game when it starts.
class FirstPersonPlayer : public Component {
  public:
    // The hit that took the last hit points, kept for whoever reports on the match: an enemy's kind when an
    // enemy dealt it, nothing for damage without an attacker (the zone, a fall).
    struct KillingBlow {
        std::optional<EnemyType> enemy;
        bool melee = false;
    };

    float hitPoints = 100.0f;
    float maximumHitPoints = 100.0f;
    // Slot order; each weapon's own owned flag says whether the player has it.
    std::vector<Ref<Weapon>> weapons;
    // Slot of the weapon in hand, -1 for none.
    int currentWeaponSlot = -1;
    // Which of the grenade weapons (in list order) is selected.
    int grenadeIndex = 0;
    float switchTime = 0.4f;
    // What a shot can hit: enemies, and the ground and walls that stop it.
    LayerMask shootMask = LayerMask::Everything();
    float eyeHeight = 1.6f;
    // The reticle finds something to pick up this far along the view, through what is in pickupMask: the
    // pickups' own layer, and whatever should hide them from the reticle.
    float pickupRange = 4.0f;
    LayerMask pickupMask = LayerMask::Everything();
    std::optional<KillingBlow> killingBlow;

    void Start() override;
    // The reticle update: tells the game when the view comes onto a pickup or leaves it.
    void Update() override;
    // A switch cut short by deactivation leaves no weapon in hand and no switch pending.
    void OnDisable() override { switching_ = false; }

    // Amount taken from the hit points; attacker may be null; melee hits count the same here.
    void ApplyDamage(float amount, GameObject* attacker = nullptr, bool melee = false);
    void Heal(float amount);
    bool IsDead() const { return hitPoints <= 0.0f; }

    Weapon* WeaponAt(int slot) const;
    Weapon* CurrentWeapon() const { return WeaponAt(currentWeaponSlot); }
    Weapon* CurrentGrenade() const;
    // Puts the current weapon away and takes out the one at slot (if owned) after switchTime.
    void SwitchWeapon(int slot);
    bool Switching() const { return switching_; }
    float StaminaFraction() const;
    // Fires the weapon in hand along the player's view: a ray to the first thing in shootMask; an enemy's hit
    // zone takes the weapon's damage. Returns true when a round was fired.
    bool Fire();
    // Collects what the reticle is on; false when it is on nothing that can be picked up.
    bool PickUp();

  private:
    glm::vec3 Eye() const;
    glm::vec3 Aim() const;
    Pickup* AimedPickup() const;
    bool onPickup_ = false;
    Sequence SwitchWeaponSequence(int slot);
    bool switching_ = false;
};

} // namespace dz
