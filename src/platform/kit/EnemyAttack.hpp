#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/kit/EnemyType.hpp"
#include "platform/physics/LayerMask.hpp"

#include <string>
#include <string_view>

namespace dz {

class EnemyAgent;
class EnemyDamage;

// How hard and how often an enemy hits the player once it is within its agent's attack range.
// On the enemy's root object, next to EnemyAgent and EnemyDamage.
class EnemyAttack : public Component {
  public:
    float damage = 5.0f;
    EnemyType enemyType = EnemyType::Soldier;
    float attackInterval = 1.0f;
    // Chance that one attack hits, drawn from the World's random source.
    float accuracy = 1.0f;
    // What stands between it and the player and spoils the attack (walls); nothing by default.
    LayerMask sightBlockers = LayerMask::Nothing();
    float eyeHeight = 1.5f;
    // The sound of one attack, hit or miss (a world sound), named by the game; empty attacks silently.
    std::string attackSound;

    void Start() override;
    void Update() override;

  private:
    // Looked up once: every enemy asks every frame.
    Ref<EnemyAgent> agent_;
    Ref<EnemyDamage> health_;
    double nextAttackTime_ = 0.0;
};

} // namespace dz
