/*
 * Counts an enemy's hit points down and carries out its death. The killing step in ApplyDamage
 * switches off the agent, attack and navigation components beside it, reports the kill and
 * schedules RemoveCorpse.
 */
#include "platform/kit/EnemyDamage.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/kit/CombatKit.hpp"
#include "platform/kit/EnemyAgent.hpp"
#include "platform/kit/EnemyAttack.hpp"
#include "platform/nav/NavMeshAgent.hpp"

namespace dz {

void EnemyDamage::Start()
{
    CombatKit& kit = CombatKit::Of(GetWorld());
    if (kit.matchEvent) {
        kit.matchEvent(KitMatchEvent::EnemySpawned);
    }
}

bool EnemyDamage::ApplyDamage(float amount)
{
    if (dead_ || amount <= 0.0f) {
        return false;
    }
    hitPoints -= amount;
    if (hitPoints > 0.0f) {
        return false;
    }
    // Set before the hook runs, so damage dealt from inside it, or to the corpse afterwards,
    // returns at the top and the kill is reported once.
    dead_ = true;
    if (auto* agent = GetComponent<EnemyAgent>()) {
        agent->SetEnabled(false);
    }
    if (auto* attack = GetComponent<EnemyAttack>()) {
        attack->SetEnabled(false);
    }
    if (auto* nav = GetComponent<NavMeshAgent>()) {
        nav->SetEnabled(false);
    }
    CombatKit& kit = CombatKit::Of(GetWorld());
    if (kit.matchEvent) {
        kit.matchEvent(KitMatchEvent::EnemyKilled);
    }
    Invoke(&EnemyDamage::RemoveCorpse, kCorpseSeconds);
    return true;
}

void EnemyDamage::RemoveCorpse()
{
    GetWorld().Destroy(gameObject());
}

} // namespace dz
