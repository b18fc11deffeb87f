/*
 * Times an enemy's attacks and decides whether each one lands. Update drops out early when the
 * agent is off, the enemy is dead or the player is out of range, then tests the interval, the line
 * of sight and the accuracy before calling the player's ApplyDamage.
 */
#include "platform/kit/EnemyAttack.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/kit/CombatKit.hpp"
#include "platform/kit/EnemyAgent.hpp"
#include "platform/kit/EnemyDamage.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/math/Random.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/RaycastHit.hpp"

#include <glm/geometric.hpp>

namespace dz {

void EnemyAttack::Start()
{
    agent_ = GetComponent<EnemyAgent>();
    health_ = GetComponent<EnemyDamage>();
}

void EnemyAttack::Update()
{
    const EnemyAgent* agent = agent_.Get();
    if (agent == nullptr || !agent->IsActiveAndEnabled()) {
        return;
    }
    if (const EnemyDamage* health = health_.Get(); health != nullptr && health->Dead()) {
        return;
    }
    FirstPersonPlayer* player = CombatKit::Of(GetWorld()).player.Get();
    if (player == nullptr || agent->DistanceToPlayer() > agent->attackRange) {
        return;
    }
    if (Time().Time() < nextAttackTime_) {
        return;
    }
    // Set before the sight test, so a blocked attack also uses up the interval and rays are cast
    // at most once per interval.
    nextAttackTime_ = Time().Time() + static_cast<double>(attackInterval);
    if (sightBlockers != LayerMask::Nothing()) {
        glm::vec3 eye = transform().Position() + glm::vec3(0, eyeHeight, 0);
        glm::vec3 to = player->transform().Position() + glm::vec3(0, player->eyeHeight, 0) - eye;
        float distance = glm::length(to);
        RaycastHit hit;
        // The length check avoids dividing by zero when both eyes coincide.
        if (distance > 1e-3f && Physics::Of(GetWorld()).Raycast(eye, to / distance, distance, sightBlockers, hit)) {
            return;
        }
    }
    if (!attackSound.empty()) {
        AudioSystem::Of(GetWorld()).Output(SoundRequest{attackSound, 0.7f, false, true});
    }
    // With accuracy 0.25 a draw of 0.6 misses; at 1 no random number is drawn.
    if (accuracy < 1.0f && Rand().Value() > accuracy) {
        return;
    }
    player->ApplyDamage(damage, &gameObject(), enemyType == EnemyType::Dog);
}

} // namespace dz
