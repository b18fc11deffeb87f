/*
 * Chooses one destination or a stop for an enemy each frame and passes it to the NavMeshAgent.
 * Update takes the first case that applies: dead, ordered target, hunt, patrol, watch, return to
 * the start position. The two Prepare methods set the flags it reads, and Start caches the
 * components it uses. Walk and Halt share the remembered destination, which keeps path searches
 * rare.
 */
#include "platform/kit/EnemyAgent.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/kit/CombatKit.hpp"
#include "platform/kit/EnemyAttack.hpp"
#include "platform/kit/EnemyDamage.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/nav/NavMeshAgent.hpp"

#include <glm/geometric.hpp>
#include <limits>

namespace dz {

namespace {
// A new path is asked for only when the goal has moved this far: paths are searched on change, not per frame.
constexpr float kRepathDistance = 1.0f;
} // namespace

// Components are looked up here instead of through the references Start fills, so this also works
// before Start. An old route may stay in waypoints; with both patrol flags off, Update ignores it.
void EnemyAgent::PrepareForBattleRoyale(float hitPoints, float damage)
{
    walkOnPatrol = false;
    huntPlayer = false;
    patrolOnce = false;
    standWatch = false;
    faction = 3;
    waypointPickDistance = 2.5f;
    voiceVolume = 0.7f;
    jokeActivationCount = 15;
    if (auto* health = GetComponent<EnemyDamage>()) {
        health->hitPoints = hitPoints;
        health->SetEnabled(true);
    }
    if (auto* attack = GetComponent<EnemyAttack>()) {
        attack->damage = damage;
        attack->SetEnabled(true);
    }
    SetEnabled(true);
}

void EnemyAgent::PrepareForCampaign(WaypointGroup* route, bool walkOnPatrolFlag, bool standWatchFlag,
                                    bool huntPlayerFlag, bool patrolOnceFlag, float hitPoints, float damage,
                                    const std::string& name, bool sniper)
{
    waypoints = route;
    walkOnPatrol = walkOnPatrolFlag;
    standWatch = standWatchFlag;
    huntPlayer = huntPlayerFlag;
    patrolOnce = patrolOnceFlag;
    enemyName_ = name;
    sniper_ = sniper;
    if (auto* health = GetComponent<EnemyDamage>()) {
        health->hitPoints = hitPoints;
        health->SetEnabled(true);
    }
    if (auto* attack = GetComponent<EnemyAttack>()) {
        attack->damage = damage;
        attack->SetEnabled(true);
    }
    SetEnabled(true);
}

void EnemyAgent::Start()
{
    // Looked up once: every enemy asks every frame.
    nav_ = GetComponent<NavMeshAgent>();
    health_ = GetComponent<EnemyDamage>();
    // Overwrites any earlier value: the place where the enemy stands now is where Update sends it
    // when nothing else applies.
    startPosition = transform().Position();
    RecheckTarget();
}

float EnemyAgent::DistanceToPlayer() const
{
    FirstPersonPlayer* player = CombatKit::Of(GetWorld()).player.Get();
    if (player == nullptr || !player->gameObject().ActiveInHierarchy() || player->IsDead()) {
        // The largest float fails every range test, so callers that only compare distances need no
        // separate check for a missing, inactive or dead player.
        return std::numeric_limits<float>::max();
    }
    return glm::distance(player->transform().Position(), transform().Position());
}

void EnemyAgent::RecheckTarget()
{
    // Can end a hunt as well as begin one, unlike the hearing test in Update, which only switches
    // it on.
    hunting_ = huntPlayer || DistanceToPlayer() <= listenRange;
}

void EnemyAgent::Update()
{
    if (const EnemyDamage* health = health_.Get(); health != nullptr && health->Dead()) {
        Halt();
        return;
    }
    // An order outranks the player, even one within hearing. EnemyAttack runs separately and can
    // still hit while the enemy walks.
    if (GameObject* ordered = target.Get()) {
        Walk(ordered->transform().Position());
        return;
    }
    float toPlayer = DistanceToPlayer();
    // Hearing starts a hunt but losing range does not stop it: with listenRange 20, a player heard
    // at 18 is still followed at 50.
    if (toPlayer <= listenRange) {
        hunting_ = true;
    }
    FirstPersonPlayer* player = CombatKit::Of(GetWorld()).player.Get();
    if (hunting_ && player != nullptr && toPlayer < std::numeric_limits<float>::max()) {
        // Close enough to hit: stand and fight instead of running into the player.
        if (toPlayer <= attackRange * 0.5f) {
            Halt();
        } else {
            Walk(player->transform().Position());
        }
        return;
    }
    // Reached only without a hunt or a living, active player, so a hunt begun by hearing ends
    // here.
    hunting_ = huntPlayer;
    WaypointGroup* route = waypoints.Get();
    if ((walkOnPatrol || (patrolOnce && !patrolDone_)) && route != nullptr) {
        std::size_t count = route->Count();
        if (count > 0) {
            // Keeps the index valid if the route now has fewer points than before; count is above
            // zero here, as the modulo needs.
            waypointIndex_ %= count;
            if (glm::distance(transform().Position(), route->PointAt(waypointIndex_)) <= waypointPickDistance) {
                ++waypointIndex_;
                // On a route of three points, reaching index 2 gives 3, which wraps to 0. A single
                // patrol is then marked done, and from the next frame the enemy watches or returns
                // to its start.
                if (waypointIndex_ >= count) {
                    waypointIndex_ = 0;
                    patrolDone_ = patrolOnce && !walkOnPatrol;
                }
            }
            Walk(route->PointAt(waypointIndex_));
            return;
        }
    }
    if (standWatch) {
        Halt();
        return;
    }
    Walk(startPosition);
}

void EnemyAgent::Walk(const glm::vec3& destination)
{
    NavMeshAgent* nav = nav_.Get();
    if (nav == nullptr || !nav->IsActiveAndEnabled()) {
        return;
    }
    nav->isStopped = false;
    // Distance is measured from the last requested goal, not last frame's, so small moves add up:
    // steps of 0.4 give 0.4, 0.8, then 1.2, which asks again. A refused request leaves the flag
    // false, so the next call retries.
    if (!hasDestination_ || glm::distance(destination, destination_) > kRepathDistance) {
        hasDestination_ = nav->SetDestination(destination);
        destination_ = destination;
    }
}

void EnemyAgent::Halt()
{
    if (NavMeshAgent* nav = nav_.Get(); nav != nullptr && nav->IsActiveAndEnabled()) {
        nav->isStopped = true;
    }
    // Forgetting the goal makes the next Walk request a path even to the same place.
    hasDestination_ = false;
}

} // namespace dz
