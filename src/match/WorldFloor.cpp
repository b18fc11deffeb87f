/*
 * Once a frame the player's height is tested, and a fall out of the world is remembered in fallen_
 * and ends the match after a delay. Enemies are swept by a separate endless sequence begun in
 * Start. Both sides use the same IsOutOfWorld test.
 */
#include "match/WorldFloor.hpp"

#include "match/StatusBar.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/kit/CombatKit.hpp"
#include "platform/kit/EnemyDamage.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"

namespace dz {

void WorldFloor::Awake()
{
    Instance(GetWorld()) = this;
}

void WorldFloor::Start()
{
    StartSequence(&WorldFloor::RemoveFallenEnemies);
}

void WorldFloor::Update()
{
    FirstPersonPlayer* player = CombatKit::Of(GetWorld()).player.Get();
    if (player != nullptr && !fallen_ && player->gameObject().ActiveInHierarchy() && !player->IsDead() &&
        IsOutOfWorld(player->transform().Position())) {
        // Setting fallen_ also closes the test above, so the following frames don't schedule a
        // second game over.
        fallen_ = player;
        GetLog().Info("death");
        Invoke(&WorldFloor::DelayGameOver, kGameOverDelay);
    }
}

Sequence WorldFloor::RemoveFallenEnemies()
{
    for (;;) {
        co_await WaitSeconds(kEnemyCheckSeconds);
        // Refilled after each wait, so no enemy pointer is used from an earlier pass.
        enemies_.clear();
        GetWorld().FindObjectsOfType(enemies_);
        for (EnemyDamage* enemy : enemies_) {
            // Not a kill: nobody shot it, and the kill count would otherwise reward the fall.
            if (IsOutOfWorld(enemy->transform().Position())) {
                GetWorld().Destroy(enemy->gameObject());
            }
        }
    }
}

void WorldFloor::DelayGameOver()
{
    if (FirstPersonPlayer* player = fallen_.Get()) {
        player->ApplyDamage(player->hitPoints);
    }
    if (StatusBar* status = StatusBar::instance(GetWorld()).Get()) {
        status->MatchLost();
    }
}

} // namespace dz
