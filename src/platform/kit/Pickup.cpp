#include "platform/kit/Pickup.hpp"

#include "platform/core/World.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/physics/Collider.hpp"

namespace dz {

// Gives its contents to a player whose collider enters the trigger. The search goes up through the
// parents, so a collider on a child of the player's object counts too; other colliders are
// ignored.
void Pickup::OnTriggerEnter(Collider& other)
{
    if (FirstPersonPlayer* player = other.GetComponentInParent<FirstPersonPlayer>()) {
        Collect(*player);
    }
}

bool Pickup::Collect(FirstPersonPlayer& player)
{
    // Touching and picking up from the reticle can both lead here; the flag keeps a second call
    // from giving the contents twice.
    if (collected_ || player.IsDead()) {
        return false;
    }
    switch (kind) {
    case Kind::Weapon:
        if (Weapon* weapon = player.WeaponAt(weaponSlot)) {
            weapon->owned = true;
            weapon->AddAmmo(amount);
            player.SwitchWeapon(weaponSlot);
        }
        break;
    case Kind::Ammo:
        if (Weapon* weapon = player.WeaponAt(weaponSlot)) {
            weapon->AddAmmo(amount);
        }
        break;
    case Kind::Health: player.Heal(static_cast<float>(amount)); break;
    }
    collected_ = true;
    GetLog().Info("Picked up " + gameObject().Name());
    GetWorld().Destroy(gameObject());
    return true;
}

} // namespace dz
