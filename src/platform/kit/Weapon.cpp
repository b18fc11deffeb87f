/*
 * Spends rounds on shots and refills them from the spare ammunition through a timed sequence;
 * while that runs, reloading_ blocks firing and a second reload.
 */
#include "platform/kit/Weapon.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/time/GameClock.hpp"

#include <algorithm>

namespace dz {

bool Weapon::CanFire() const
{
    return owned && !reloading_ && roundsLeft > 0 && Time().Time() >= nextShotTime_;
}

bool Weapon::TryFire()
{
    if (!CanFire()) {
        if (owned && !reloading_ && roundsLeft <= 0 && spareAmmo > 0) {
            Reload();
        }
        return false;
    }
    --roundsLeft;
    nextShotTime_ = Time().Time() + static_cast<double>(fireInterval);
    return true;
}

void Weapon::Reload()
{
    if (reloading_ || roundsLeft >= magazineSize || spareAmmo <= 0 || !gameObject().ActiveInHierarchy()) {
        return;
    }
    StartSequence(&Weapon::ReloadSequence);
}

Sequence Weapon::ReloadSequence()
{
    reloading_ = true;
    co_await WaitSeconds(reloadTime);
    // Worked out after the wait, so ammunition added meanwhile counts: 12 of 30 left with 10 spare
    // moves 10.
    int moved = std::min(magazineSize - roundsLeft, spareAmmo);
    roundsLeft += moved;
    spareAmmo -= moved;
    reloading_ = false;
}

void Weapon::AddAmmo(int amount)
{
    // A reserve already above maxSpareAmmo is not cut down: 350 stays 350.
    spareAmmo = std::clamp(spareAmmo + amount, 0, std::max(maxSpareAmmo, spareAmmo));
}

} // namespace dz
