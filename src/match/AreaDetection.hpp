#pragma once

#include "platform/core/Component.hpp"

namespace dz {

class Collider;
class EnemyAgent;
class EnemyDamage;

// Keeps one unit inside the safe zone: on the player's object, and on a body part of each enemy whose
// grandparent carries the enemy's agent and damage. Outside the zone volume the unit takes 5 damage at once and
// 5 every second until it is back, and an enemy is walked to the safe point. Removes itself in the campaign.
class AreaDetection : public Component {
  public:
    static constexpr float kZoneDamage = 5.0f;
    static constexpr float kReleaseDelay = 5.0f;

    // What the zone takes at once and every second while the unit is outside it.
    float zoneDamage = kZoneDamage;
    bool inDangerZone = true;
    bool inSafeZone = false;
    bool isplayedOnce = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void updateTarget();
    void StopEnemy();
    Sequence decreasePlayerHealth(float damage);
    Sequence decreaseEnemyHealth(float damage);

  private:
    bool IsPlayer() const;
    EnemyAgent* GrandparentAgent() const;
    EnemyDamage* GrandparentDamage() const;
};

} // namespace dz
