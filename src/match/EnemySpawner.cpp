/*
 * Creates one enemy, unrotated, at the spawner's position and passes the spawner's patrol and
 * strength settings to its agent.
 */
#include "match/EnemySpawner.hpp"

#include "platform/core/World.hpp"
#include "platform/kit/EnemyAgent.hpp"

namespace dz {

GameObject* EnemySpawner::InstanitateEnemy()
{
    if ((patrolOnce || walkOnPatrol) && !waypoints) {
        GetLog().Error("Enemy Type is patrolling so you should assign Waypoints group.");
        GetWorld().Destroy(gameObject());
        return nullptr;
    }
    // With no template the result is null, but the spawner stays in place.
    if (!enemy) {
        return nullptr;
    }
    GameObject& copy = GetWorld().Instantiate(enemy, transform().Position(), glm::quat(1, 0, 0, 0));
    // A copy without an agent is still returned, just not configured.
    if (auto* agent = copy.GetComponent<EnemyAgent>()) {
        agent->PrepareForCampaign(waypoints.Get(), walkOnPatrol, standWatch, huntPlayer, patrolOnce, hitPoints, damage,
                                  enemyName, isSniper);
    }
    return &copy;
}

} // namespace dz
