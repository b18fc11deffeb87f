#include "match/MyNPCController.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/kit/EnemyAgent.hpp"
#include "platform/kit/EnemyAttack.hpp"
#include "platform/math/Random.hpp"
#include "platform/nav/NavMeshAgent.hpp"

namespace dz {

void MyNPCController::Awake()
{
    agent = GetComponent<EnemyAgent>();
    navAgent = GetComponent<NavMeshAgent>();
    attack = GetComponent<EnemyAttack>();
}

void MyNPCController::Start()
{
    StartSequence(&MyNPCController::StopAndGo);
}

Sequence MyNPCController::StopAndGo()
{
    co_await WaitSeconds(Rand().Range(minOffset, maxOffset));
    // The first wait ends with the navigation off (isStopped still false), the next with it on, and so on.
    if (NavMeshAgent* nav = navAgent.Get()) {
        nav->SetEnabled(isStopped);
    }
    isStopped = !isStopped;
    StartSequence(&MyNPCController::StopAndGo);
}

} // namespace dz
