#pragma once

#include "platform/core/Component.hpp"

namespace dz {

// A hit zone on an enemy's body part (its collider's object): scales the damage of a shot and passes it to the
// enemy's EnemyDamage above it. A kill by a shot on a zone flagged as the head counts as a head shot.
class HitLocationDamage : public Component {
  public:
    float damageMultiplier = 1.0f;
    bool isHead = false;

    // Returns true when the hit killed the enemy.
    bool ApplyDamage(float amount);
};

} // namespace dz
