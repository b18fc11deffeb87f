#pragma once

#include "platform/core/Component.hpp"
#include "platform/kit/EnemyType.hpp"

namespace dz {

// The hit points of one enemy, on the enemy's root object. Tells the game when the enemy starts and when a
// damage step kills it; a dead enemy stops its agent and attack and is removed a few seconds later.
class EnemyDamage : public Component {
  public:
    static constexpr float kCorpseSeconds = 3.0f;

    float hitPoints = 100.0f;
    EnemyType enemyType = EnemyType::Soldier;

    void Start() override;
    // Returns true when this step killed the enemy.
    bool ApplyDamage(float amount);
    bool Dead() const { return dead_; }

  private:
    void RemoveCorpse();
    bool dead_ = false;
};

} // namespace dz
