#include "match/KitBridge.hpp"

#include "hud/UIController.hpp"
#include "match/StatusBar.hpp"
#include "match/myGameManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/kit/CombatKit.hpp"

namespace dz {

void InstallKitBridge(World& world)
{
    CombatKit& kit = CombatKit::Of(world);
    kit.playerStarted = [&world](GameObject& player) {
        if (myGameManager* manager = myGameManager::Instance(world).Get()) {
            manager->InitFPSList(player);
        }
    };
    kit.matchEvent = [&world](KitMatchEvent e) {
        if (StatusBar* hud = StatusBar::instance(world).Get()) {
            hud->GameEvent(e == KitMatchEvent::EnemySpawned ? EventNamee::EnemySpawned : EventNamee::EnemyKilled);
        }
    };
    kit.headShotKill = [&world] {
        if (StatusBar* hud = StatusBar::instance(world).Get()) {
            ++hud->headShoot;
        }
    };
    kit.pickupReticle = [&world](bool canPickUp) {
        if (StatusBar* hud = StatusBar::instance(world).Get()) {
            if (GameObject* button = hud->pickUpButton.Get()) {
                button->SetActive(canPickUp);
            }
        }
    };
    kit.saveSlot = [&world](int slot) {
        StatusBar* hud = StatusBar::instance(world).Get();
        return hud != nullptr ? hud->GetGamePercent(slot) : 0.0f;
    };
    kit.hideMenus = [&world] {
        if (StatusBar* hud = StatusBar::instance(world).Get()) {
            if (UIController* ui = hud->uIController.Get()) {
                ui->hideMenus();
            }
        }
    };
}

} // namespace dz
