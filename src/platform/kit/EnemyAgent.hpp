#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/kit/EnemyType.hpp"
#include "platform/kit/WaypointGroup.hpp"

#include <glm/vec3.hpp>
#include <string>

namespace dz {

class EnemyDamage;
class NavMeshAgent;

// The brain of one enemy, on its root object with its NavMeshAgent, EnemyDamage and EnemyAttack. With a
// target it walks there; otherwise it hunts the player it can hear, walks its patrol, or stands watch.
class EnemyAgent : public Component {
  public:
    EnemyType enemyType = EnemyType::Soldier;
    bool walkOnPatrol = false;
    bool huntPlayer = false;
    bool patrolOnce = false;
    bool standWatch = true;
    int faction = 1;
    // How close to a waypoint counts as reached.
    float waypointPickDistance = 2.5f;
    float voiceVolume = 1.0f;
    int jokeActivationCount = 10;
    float attackRange = 30.0f;
    float listenRange = 20.0f;
    // An ordered destination (the game sends enemies to the safe point this way); empty for none.
    Ref<GameObject> target;
    glm::vec3 startPosition{0.0f};
    bool orderedMove = false;
    bool cancelRotate = false;
    Ref<WaypointGroup> waypoints;

    // The strength every battle-royale enemy is given, whatever its template.
    static constexpr float kBattleRoyaleHitPoints = 100.0f;
    static constexpr float kBattleRoyaleDamage = 7.0f;

    // Battle royale: no patrol or hunt flags, faction 3, the given hit points and damage (by default the two
    // above), everything switched on.
    void PrepareForBattleRoyale(float hitPoints = kBattleRoyaleHitPoints, float damage = kBattleRoyaleDamage);
    // Campaign: the spawn point's route, flags and strength. name and sniper are carried, not used.
    void PrepareForCampaign(WaypointGroup* route, bool walkOnPatrolFlag, bool standWatchFlag, bool huntPlayerFlag,
                            bool patrolOnceFlag, float hitPoints, float damage, const std::string& name, bool sniper);
    // Looks again whether the player is within hearing; hunts it if so.
    void RecheckTarget();

    bool HuntingPlayer() const { return hunting_; }
    // Distance to the player in play, or a very large number without one.
    float DistanceToPlayer() const;

    void Start() override;
    void Update() override;

  private:
    void Walk(const glm::vec3& destination);
    void Halt();

    Ref<NavMeshAgent> nav_;
    Ref<EnemyDamage> health_;
    std::string enemyName_;
    bool sniper_ = false;
    bool hunting_ = false;
    std::size_t waypointIndex_ = 0;
    bool patrolDone_ = false;
    bool hasDestination_ = false;
    glm::vec3 destination_{0.0f};
};

} // namespace dz
