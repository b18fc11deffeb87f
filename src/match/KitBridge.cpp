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
    kit.playerStarted = [](GameObject& player) {
        if (myGameManager* manager = myGameManager::Instance.Get()) {
            manager->InitFPSList(player);
        }
    };
    kit.matchEvent = [](KitMatchEvent e) {
        if (StatusBar* hud = StatusBar::instance.Get()) {
            hud->GameEvent(e == KitMatchEvent::EnemySpawned ? EventNamee::EnemySpawned : EventNamee::EnemyKilled);
        }
    };
    kit.headShotKill = [] {
        if (StatusBar* hud = StatusBar::instance.Get()) {
            ++hud->headShoot;
        }
    };
    kit.pickupReticle = [](bool canPickUp) {
        if (StatusBar* hud = StatusBar::instance.Get()) {
            if (GameObject* button = hud->pickUpButton.Get()) {
                button->SetActive(canPickUp);
            }
        }
    };
    kit.saveSlot = [](int slot) {
        StatusBar* hud = StatusBar::instance.Get();
        return hud != nullptr ? hud->GetGamePercent(slot) : 0.0f;
    };
    kit.hideMenus = [] {
        if (StatusBar* hud = StatusBar::instance.Get()) {
            if (UIController* ui = hud->uIController.Get()) {
                ui->hideMenus();
            }
        }
    };
}

} // namespace dz
