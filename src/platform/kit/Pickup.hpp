#pragma once

#include "platform/core/Component.hpp"

namespace dz {

class Collider;
class FirstPersonPlayer;

// Something on the ground the first-person player collects by walking into it or by picking it up from the
// reticle: a weapon (its slot becomes owned and is taken out), spare ammunition for a slot, or health. Its object
// carries a trigger collider; it is removed once collected.
class Pickup : public Component {
  public:
    enum class Kind { Weapon, Ammo, Health };
    Kind kind = Kind::Ammo;
    int weaponSlot = 0;
    int amount = 30;

    void OnTriggerEnter(Collider& other) override;
    // Gives the pickup to player once; false when already collected or the player is dead.
    bool Collect(FirstPersonPlayer& player);

  private:
    bool collected_ = false;
};

} // namespace dz
