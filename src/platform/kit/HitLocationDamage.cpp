/*
 * Turns a hit on one body part into damage for the whole enemy: 30 on a zone with multiplier 2
 * takes 60 hit points.
 */
#include "platform/kit/HitLocationDamage.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/kit/CombatKit.hpp"
#include "platform/kit/EnemyDamage.hpp"

namespace dz {

bool HitLocationDamage::ApplyDamage(float amount)
{
    EnemyDamage* enemy = GetComponentInParent<EnemyDamage>();
    if (enemy == nullptr || !enemy->ApplyDamage(amount * damageMultiplier)) {
        return false;
    }
    // Reached only by the killing hit.
    if (isHead) {
        CombatKit& events = CombatKit::Of(GetWorld());
        if (events.headShotKill) {
            events.headShotKill();
        }
    }
    return true;
}

} // namespace dz
