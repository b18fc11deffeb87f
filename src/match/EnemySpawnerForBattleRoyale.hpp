#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Prefab.hpp"
#include "platform/core/Ref.hpp"
#include "platform/kit/EnemyAgent.hpp"

#include <vector>

namespace dz {

class GameObject;

// The battle royale's one enemy spawner: from 5 s after the landing it puts one random enemy on each spawn
// point in turn, a random pause apart. Its number of points is the HUD's enemy total.
class EnemySpawnerForBattleRoyale : public Component {
  public:
    static constexpr float kFirstWait = 5.0f;

    std::vector<Prefab> enemy;
    std::vector<Ref<GameObject>> points;
    float minTime = 4.0f;
    float maxTime = 8.0f;
    // What each enemy is prepared with, whichever template it was copied from.
    float enemyHitPoints = EnemyAgent::kBattleRoyaleHitPoints;
    float enemyDamage = EnemyAgent::kBattleRoyaleDamage;
    int count = 0;

    void InitBattleRoyaleEnemiesSpawner();
    // A template drawn uniformly; null when there are none.
    const Prefab* GetRandomEnemy();
    GameObject& InstanitateEnemy(const Prefab& enemyTemplate, GameObject& point);

  private:
    Sequence Spawn();
    bool reportedNoTemplates_ = false;
};

} // namespace dz
