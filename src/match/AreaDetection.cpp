/*
 * Turns trigger events from the zone volumes into damage and movement orders for one unit. Leaving
 * the danger volume starts a damage sequence that restarts itself every second, and entering it
 * again stops the sequence. Enemies are also sent to the manager's safe zone when they start and
 * when they leave, and are released some time after coming back. The player and enemies share the
 * component, so most steps first ask which of the two it sits on.
 */
#include "match/AreaDetection.hpp"

#include "match/myGameManager.hpp"
#include "platform/core/World.hpp"
#include "platform/kit/EnemyAgent.hpp"
#include "platform/kit/EnemyDamage.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/kit/HitLocationDamage.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "shared/PrefKeys.hpp"
#include "shared/names/BattleRoyale.hpp"

namespace dz {

namespace {
// Null when the object is a root or a direct child of one.
GameObject* Grandparent(const GameObject& object)
{
    GameObject* parent = object.Parent();
    return parent != nullptr ? parent->Parent() : nullptr;
}
} // namespace

void AreaDetection::Awake()
{
    if (!keys::IsBattleRoyale(Prefs().GetString(keys::kGameMode))) {
        GetWorld().Destroy(*this);
    }
}

bool AreaDetection::IsPlayer() const
{
    return GetComponent<FirstPersonPlayer>() != nullptr;
}

EnemyAgent* AreaDetection::GrandparentAgent() const
{
    GameObject* g = Grandparent(gameObject());
    return g != nullptr ? g->GetComponent<EnemyAgent>() : nullptr;
}

EnemyDamage* AreaDetection::GrandparentDamage() const
{
    GameObject* g = Grandparent(gameObject());
    return g != nullptr ? g->GetComponent<EnemyDamage>() : nullptr;
}

void AreaDetection::Start()
{
    if (!IsPlayer()) {
        updateTarget();
    }
}

void AreaDetection::Update()
{
    // The flag makes this a single order for each spell outside both volumes; leaving the danger
    // volume arms it again.
    if (!inDangerZone && !inSafeZone && !isplayedOnce) {
        isplayedOnce = true;
        updateTarget();
    }
}

// Leaves the agent's current orders as they are when the manager, the agent or the safe zone
// object is absent.
void AreaDetection::updateTarget()
{
    myGameManager* manager = myGameManager::Instance(GetWorld()).Get();
    EnemyAgent* agent = GrandparentAgent();
    if (manager == nullptr || agent == nullptr) {
        return;
    }
    GameObject* safe = manager->safeZone.Get();
    if (safe == nullptr) {
        return;
    }
    agent->target = safe;
    agent->startPosition = safe->transform().Position();
    agent->orderedMove = true;
    agent->cancelRotate = true;
}

void AreaDetection::StopEnemy()
{
    if (EnemyAgent* agent = GrandparentAgent()) {
        agent->target.Reset();
        agent->RecheckTarget();
    }
}

void AreaDetection::OnTriggerEnter(Collider& other)
{
    const GameObject& volume = other.gameObject();
    if (volume.CompareTag(names::battle_royale::kDangerZoneTag)) {
        inDangerZone = true;
        // Breaks the damage chain: the pending sequence is the only thing that would start the
        // next one.
        StopAllSequences();
        if (!IsPlayer()) {
            // The enemy keeps walking inward for kReleaseDelay, 5 s, instead of being released
            // right at the edge; reaching the safe volume releases it without that wait.
            Invoke(&AreaDetection::StopEnemy, kReleaseDelay);
        }
    } else if (volume.CompareTag(names::battle_royale::kSafeZoneTag)) {
        inSafeZone = true;
        if (!IsPlayer()) {
            StopEnemy();
        }
    }
}

void AreaDetection::OnTriggerExit(Collider& other)
{
    const GameObject& volume = other.gameObject();
    if (volume.CompareTag(names::battle_royale::kDangerZoneTag)) {
        isplayedOnce = false;
        if (IsPlayer()) {
            StartSequence(&AreaDetection::decreasePlayerHealth, zoneDamage);
        }
        // Picks out the enemy body part; the damage itself goes to the EnemyDamage on its
        // grandparent.
        if (GetComponent<HitLocationDamage>() != nullptr) {
            StartSequence(&AreaDetection::decreaseEnemyHealth, zoneDamage);
            inDangerZone = false;
            updateTarget();
        }
    } else if (volume.CompareTag(names::battle_royale::kSafeZoneTag)) {
        inSafeZone = false;
    }
}

// Hits first and waits after, so 2.5 s outside costs three hits, at 0, 1 and 2 s: 15 points at the
// default 5.
Sequence AreaDetection::decreasePlayerHealth(float damage)
{
    if (auto* player = GetComponent<FirstPersonPlayer>()) {
        player->ApplyDamage(damage);
    }
    co_await WaitSeconds(1.0f);
    StartSequence(&AreaDetection::decreasePlayerHealth, damage);
}

Sequence AreaDetection::decreaseEnemyHealth(float damage)
{
    if (EnemyDamage* health = GrandparentDamage()) {
        health->ApplyDamage(damage);
    }
    co_await WaitSeconds(1.0f);
    // Passes zoneDamage, not the argument, so a change to the field counts from the next hit; the
    // player's chain keeps the amount it began with.
    StartSequence(&AreaDetection::decreaseEnemyHealth, zoneDamage);
}

} // namespace dz
