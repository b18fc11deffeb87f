#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Prefab.hpp"
#include "platform/core/Ref.hpp"
#include "platform/kit/WaypointGroup.hpp"

#include <string>

namespace dz {

class GameObject;

// One campaign spawn point: the enemy it creates and that enemy's patrol and strength.
class EnemySpawner : public Component {
  public:
    Prefab enemy;
    Ref<WaypointGroup> waypoints;
    std::string enemyName;
    bool walkOnPatrol = false;
    bool standWatch = false;
    bool huntPlayer = false;
    bool patrolOnce = false;
    bool isSniper = false;
    float hitPoints = 100.0f;
    float damage = 5.0f;

    // The created enemy, or null when the spawner is set to patrol without a route (it then removes itself).
    GameObject* InstanitateEnemy();
};

} // namespace dz
