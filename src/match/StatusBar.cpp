/*
 * Keeps the match's counts, shows them on the HUD and decides when the match ends. Update redraws
 * the player's figures every frame, while GameEvent changes the counts and lets UpdateGameStats
 * work out the progress. The end view opens by three routes: empty health, MatchLost, or all tasks
 * done. GameFailed tells the end panel which result to show, so it has to be set before the view
 * opens. GetGameOverStats and GetGamePercent hand the results out, and both do more than read.
 */
#include "match/StatusBar.hpp"

#include "ads/AdsManager.hpp"
#include "hud/UIController.hpp"
#include "match/EnemySpawnerForBattleRoyale.hpp"
#include "match/myGameManager.hpp"
#include "platform/core/World.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Sprite.hpp"
#include "platform/ui/Text.hpp"
#include "shared/PrefKeys.hpp"

#include <cmath>
#include <string>

namespace dz {

void StatusBar::Awake()
{
    GameFailed = false;
    // Other components reach the HUD through this per-world entry, so until Awake has run they do
    // not find this one.
    instance(GetWorld()) = this;
    if (keys::IsBattleRoyale(Prefs().GetString(keys::kGameMode))) {
        if (myGameManager* manager = myGameManager::Instance(GetWorld()).Get()) {
            if (EnemySpawnerForBattleRoyale* spawner = manager->battleRoyaleSpawner.Get()) {
                // In battle royale the number of spawn points serves as the number of enemies. In
                // other modes, or without a manager or spawner, totalEnemy keeps the value it had.
                totalEnemy = static_cast<int>(spawner->points.size());
            }
        }
    }
    Invoke(&StatusBar::UpdateGameStats, 1.0f);
}

void StatusBar::Update()
{
    // The bullet, health and stamina updates use Player without a check of their own, so this test
    // has to come before them.
    if (!Player) {
        return;
    }
    UpdateBullets();
    UpdateEnemys();
    UpdateHealth();
    UpdateStamina();
}

void StatusBar::UpdateBullets()
{
    FirstPersonPlayer* player = Player.Get();
    if (Weapon* weapon = player->CurrentWeapon()) {
        if (Text* t = remainingBullet_txt.Get()) {
            t->SetText(std::to_string(weapon->roundsLeft));
        }
        if (Text* t = totalBullet_txt.Get()) {
            t->SetText(std::to_string(weapon->magazineSize));
        }
        if (Text* t = Bullets.Get()) {
            t->SetText(std::to_string(weapon->spareAmmo));
        }
        // Only a new icon makes a new sprite; the HUD runs this every frame.
        Image* icon = GunImage.Get();
        if (icon != nullptr && !weapon->icon.empty() && icon->sprite.Name() != weapon->icon) {
            icon->sprite = Sprite::Create(weapon->icon);
        }
    }
    if (Weapon* grenade = player->CurrentGrenade()) {
        if (Text* t = remainingGrenades_txt.Get()) {
            // Grenades have one figure on the HUD, the spare count; rounds and magazine size are
            // not shown for them.
            t->SetText(std::to_string(grenade->spareAmmo));
        }
    }
}

void StatusBar::UpdateEnemys()
{
    if (Text* t = totalEnemy_txt.Get()) {
        t->SetText(std::to_string(totalEnemy));
    }
    if (Text* t = killedEnemy_txt.Get()) {
        t->SetText(std::to_string(killedEnemy));
    }
}

void StatusBar::UpdateHealth()
{
    FirstPersonPlayer* player = Player.Get();
    // 45 of 60 points fill 0.75 of the bar. A maximum of 0 gives an empty bar without a division,
    // and an empty bar counts as a defeat below.
    float fill = player->maximumHitPoints > 0 ? player->hitPoints / player->maximumHitPoints : 0.0f;
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (Image* bar = hp_bar.Get()) {
        bar->SetFillAmount(fill);
    }
    // The test is repeated on each Update, so openGameOver is called again for as long as the
    // health stays at zero.
    if (fill <= 0.0f) {
        GameFailed = true;
        if (UIController* ui = uIController.Get()) {
            ui->openGameOver();
        }
    }
}

void StatusBar::UpdateStamina()
{
    if (Image* bar = energy_bar.Get()) {
        bar->SetFillAmount(Player->StaminaFraction());
    }
}

void StatusBar::GameEvent(EventNamee e)
{
    switch (e) {
    case EventNamee::TaskCompleted:
        ++taskCompleted;
        if (myGameManager* manager = myGameManager::Instance(GetWorld()).Get()) {
            // The manager gets the count after the increase, so the first completed task arrives
            // as 1.
            manager->TaskComplete(taskCompleted);
        }
        break;
    case EventNamee::EnemyKilled: ++killedEnemy; break;
    // A spawn changes no count here; it just leads to the refresh below.
    case EventNamee::EnemySpawned: break;
    }
    UpdateGameStats();
}

void StatusBar::taskcompelete()
{
    // Counts a task like the TaskCompleted event does, but without telling the match manager.
    ++taskCompleted;
    UpdateGameStats();
}

void StatusBar::UpdateGameStats()
{
    if (taskCompleted == totalTask) {
        // Marks a victory before the delayed GameOver opens the view. In those 2 s UpdateHealth
        // can still set the flag back to true if the player's health runs out.
        GameFailed = false;
        Invoke(&StatusBar::GameOver, 2.0f);
    }
    // The casts keep this from being an integer division, which would give 0 for 3 kills of 12
    // instead of 0.25. With 2 of 4 tasks done as well, gamePercent becomes 0.5 * 0.25 + 0.5 * 0.5
    // = 0.375.
    enemyPercent = killedEnemy == 0 ? 0.0f : static_cast<float>(killedEnemy) / static_cast<float>(totalEnemy);
    if (taskCompleted != 0) {
        taskPercent = static_cast<float>(taskCompleted) / static_cast<float>(totalTask);
    }
    gamePercent = 0.5f * enemyPercent + 0.5f * taskPercent;
    if (Image* bar = killedEnemy_bar.Get()) {
        bar->SetFillAmount(enemyPercent);
    }
    if (Image* bar = remainingGame_bar.Get()) {
        bar->SetFillAmount(gamePercent);
    }
}

void StatusBar::GameOver()
{
    // Leaves GameFailed alone, since UpdateGameStats has cleared it before scheduling this call;
    // MatchLost is the counterpart that sets it.
    if (UIController* ui = uIController.Get()) {
        ui->openGameOver();
    }
}

void StatusBar::MatchLost()
{
    GameFailed = true;
    if (UIController* ui = uIController.Get()) {
        ui->openGameOver();
    }
}

void StatusBar::GetGameOverStats(int& enemiesKilled, int& headShots, int& remainingHealth, bool& failed)
{
    enemiesKilled = killedEnemy;
    headShots = headShoot;
    // Half goes to the even neighbour.
    remainingHealth = Player ? static_cast<int>(std::nearbyint(Player->hitPoints)) : 0;
    failed = GameFailed;
    // The figures are already in the caller's variables at this point, so a missing ads manager
    // does not affect them.
    if (AdsManager* ads = AdsManager::Instance(GetWorld()).Get()) {
        ads->ShowInterstitial();
    }
}

float StatusBar::GetGamePercent(int slot)
{
    using F = keys::SaveField;
    // Without a player the slot is still written, with the origin and no rotation.
    glm::vec3 p(0.0f);
    glm::quat q(1, 0, 0, 0);
    if (FirstPersonPlayer* player = Player.Get()) {
        p = player->transform().Position();
        q = player->transform().Rotation();
    }
    // Only x, y and z are kept and the restore rebuilds w as the non-negative root: q and -q are the same
    // facing, so the one with w >= 0 is stored (a player turned past 180 degrees would come back mirrored).
    if (q.w < 0.0f) {
        // Negating all four parts keeps the facing: y 0.6 with w -0.8 becomes y -0.6 with w 0.8,
        // and the restore can then find 0.8 from the stored parts.
        q = -q;
    }
    PreferenceStore& prefs = Prefs();
    prefs.SetFloat(keys::SaveTriggerKey(slot, F::PosX), p.x);
    prefs.SetFloat(keys::SaveTriggerKey(slot, F::PosY), p.y);
    prefs.SetFloat(keys::SaveTriggerKey(slot, F::PosZ), p.z);
    prefs.SetFloat(keys::SaveTriggerKey(slot, F::RotX), q.x);
    prefs.SetFloat(keys::SaveTriggerKey(slot, F::RotY), q.y);
    prefs.SetFloat(keys::SaveTriggerKey(slot, F::RotZ), q.z);
    // Returned on a scale of 100, so 0.375 becomes 37.5. The value dates from the last
    // UpdateGameStats and is not worked out again here.
    return gamePercent * 100.0f;
}

} // namespace dz
