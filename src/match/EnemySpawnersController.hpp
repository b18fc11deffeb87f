#pragma once

#include "match/EnemySpawner.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

#include <vector>

namespace dz {

// A campaign enemy group: its spawn points, woken one after another a fixed pause apart when the match manager
// reaches the group's objective.
class EnemySpawnersController : public Component {
  public:
    std::vector<Ref<EnemySpawner>> spawners;
    float timeOffset = 1.0f;

    void InitEnemies();

  private:
    Sequence SpawnAll();
};

} // namespace dz
