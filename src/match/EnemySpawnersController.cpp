/*
 * Wakes the group's spawners in list order from one sequence, the first of them without a wait.
 */
#include "match/EnemySpawnersController.hpp"

namespace dz {

void EnemySpawnersController::InitEnemies()
{
    StartSequence(&EnemySpawnersController::SpawnAll);
}

Sequence EnemySpawnersController::SpawnAll()
{
    for (std::size_t i = 0; i < spawners.size(); ++i) {
        if (EnemySpawner* spawner = spawners[i].Get()) {
            spawner->InstanitateEnemy();
        }
        // An empty slot waits too, so the third spawner wakes after 2 x timeOffset either way.
        co_await WaitSeconds(timeOffset);
    }
}

} // namespace dz
