#include "match/EnemySpawnerForBattleRoyale.hpp"

#include "platform/core/World.hpp"
#include "platform/kit/EnemyAgent.hpp"

#include <string>

namespace dz {

void EnemySpawnerForBattleRoyale::InitBattleRoyaleEnemiesSpawner()
{
    StartSequence(&EnemySpawnerForBattleRoyale::Spawn);
}

Sequence EnemySpawnerForBattleRoyale::Spawn()
{
    co_await WaitSeconds(kFirstWait);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Prefab* chosen = GetRandomEnemy();
        GameObject* point = points[i].Get();
        if (chosen == nullptr) {
            // Nothing to copy: say so once and create nothing; the points still count for the HUD.
            if (!reportedNoTemplates_) {
                reportedNoTemplates_ = true;
                GetLog().Error("Battle royale spawner has no enemy templates");
            }
            co_return;
        }
        if (point != nullptr) {
            InstanitateEnemy(*chosen, *point);
        }
        co_await NextFrame();
        co_await WaitSeconds(Rand().Range(minTime, maxTime));
    }
}

const Prefab* EnemySpawnerForBattleRoyale::GetRandomEnemy()
{
    if (enemy.empty()) {
        return nullptr;
    }
    return &enemy[static_cast<std::size_t>(Rand().Range(0, static_cast<int>(enemy.size())))];
}

GameObject& EnemySpawnerForBattleRoyale::InstanitateEnemy(const Prefab& enemyTemplate, GameObject& point)
{
    ++count;
    // The point's position relative to its parent is used as a world position, as the levels were laid out.
    GameObject& copy = GetWorld().Instantiate(enemyTemplate, point.transform().LocalPosition(), glm::quat(1, 0, 0, 0));
    copy.SetName("Enemy " + std::to_string(count));
    if (auto* agent = copy.GetComponent<EnemyAgent>()) {
        agent->PrepareForBattleRoyale(enemyHitPoints, enemyDamage);
    }
    return copy;
}

} // namespace dz
