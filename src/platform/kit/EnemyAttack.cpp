#include "platform/kit/EnemyAttack.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/kit/CombatKit.hpp"
#include "platform/kit/EnemyAgent.hpp"
#include "platform/kit/EnemyDamage.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"

namespace dz {

void EnemyAttack::Update()
{
    const EnemyAgent* agent = GetComponent<EnemyAgent>();
    if (agent == nullptr || !agent->IsActiveAndEnabled()) {
        return;
    }
    if (const auto* health = GetComponent<EnemyDamage>(); health != nullptr && health->Dead()) {
        return;
    }
    FirstPersonPlayer* player = CombatKit::Of(GetWorld()).player.Get();
    if (player == nullptr || agent->DistanceToPlayer() > agent->attackRange) {
        return;
    }
    if (Time().Time() < nextAttackTime_) {
        return;
    }
    nextAttackTime_ = Time().Time() + static_cast<double>(attackInterval);
    player->ApplyDamage(damage, &gameObject(), enemyType == EnemyType::Dog);
}

} // namespace dz
