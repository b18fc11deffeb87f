/*
 * Installs six callbacks on the World's combat kit, through which the kit reaches the match
 * manager, the status HUD and the achievements. Each callback looks up its receiver when it is
 * called, so those objects may appear or go after installation. The callbacks capture the World by
 * reference, so it must outlive them.
 */
#include "match/KitBridge.hpp"

#include "hud/UIController.hpp"
#include "match/StatusBar.hpp"
#include "match/myGameManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/kit/CombatKit.hpp"
#include "progression/AchievementsManager.hpp"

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
            // Whatever is not a spawn reaches the HUD as a kill, whereas the achievement below
            // tests for a kill explicitly; a new kind of kit event would need its own case here.
            hud->GameEvent(e == KitMatchEvent::EnemySpawned ? EventNamee::EnemySpawned : EventNamee::EnemyKilled);
        }
        if (e == KitMatchEvent::EnemyKilled) {
            if (AchievementsManager* achievements = AchievementsManager::Instance(world).Get()) {
                achievements->UpdateAchievements(AchievementType::EnemyKill, 1);
            }
        }
    };
    kit.headShotKill = [&world] {
        if (StatusBar* hud = StatusBar::instance(world).Get()) {
            ++hud->headShoot;
        }
        if (AchievementsManager* achievements = AchievementsManager::Instance(world).Get()) {
            achievements->UpdateAchievements(AchievementType::HeadShot, 1);
        }
    };
    kit.pickupReticle = [&world](bool canPickUp) {
        if (StatusBar* hud = StatusBar::instance(world).Get()) {
            if (GameObject* button = hud->pickUpButton.Get()) {
                button->SetActive(canPickUp);
            }
        }
    };
    // A slot's progress reads as 0 while there is no HUD to ask.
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
