#pragma once

#include "platform/core/Component.hpp"

#include <string>

namespace dz {

// One weapon of the first-person player's list: whether the player owns it, its magazine and spare
// ammunition, and how it fires. Lives on a child object of the player; the player's weapon list holds it.
class Weapon : public Component {
  public:
    std::string weaponName;
    // Icon shown by the HUD; a sprite name, empty for none.
    std::string icon;
    bool owned = false;
    bool isGrenade = false;
    int magazineSize = 30;
    int roundsLeft = 30;
    int spareAmmo = 90;
    int maxSpareAmmo = 300;
    float damage = 20.0f;
    float range = 150.0f;
    // Seconds between two shots, and for a reload.
    float fireInterval = 0.1f;
    float reloadTime = 1.5f;
    // The sound of one shot (a world sound: heard, not on the timeline), named by the game; empty fires silently.
    std::string fireSound;

    bool CanFire() const;
    bool Reloading() const { return reloading_; }
    // Uses one round if one is ready; false when empty, reloading or not ready yet.
    bool TryFire();
    // Fills the magazine from the spare ammunition after reloadTime; nothing when full or nothing spare.
    void Reload();
    void AddAmmo(int amount);

    // A reload cut short by switching the weapon away is simply dropped.
    void OnDisable() override { reloading_ = false; }

  private:
    Sequence ReloadSequence();
    double nextShotTime_ = 0.0;
    bool reloading_ = false;
};

} // namespace dz
