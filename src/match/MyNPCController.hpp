#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace dz {

class EnemyAgent;
class EnemyAttack;
class NavMeshAgent;

// Makes an enemy stop and go at random intervals for its whole life. On the enemy template's root.
class MyNPCController : public Component {
  public:
    Ref<EnemyAgent> agent;
    Ref<NavMeshAgent> navAgent;
    Ref<EnemyAttack> attack;
    bool isStopped = false;
    float minOffset = 2.0f;
    float maxOffset = 6.0f;

    void Awake() override;
    void Start() override;

  private:
    Sequence StopAndGo();
};

} // namespace dz
