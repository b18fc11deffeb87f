#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/PerWorld.hpp"
#include "platform/core/Ref.hpp"

namespace dz {

class FirstPersonPlayer;
class GameObject;
class Image;
class Text;
class UIController;

enum class EventNamee { EnemySpawned = 0, EnemyKilled = 1, TaskCompleted = 2 };

// The in-match HUD and keeper of the match statistics: copies the player's ammunition, health and stamina into
// bars and texts each frame, counts spawns, kills, head shots and tasks, computes the progress, and opens the
// end of the match. One per gameplay scene, reached through instance.
class StatusBar : public Component {
  public:
    static constexpr PerWorld<Ref<StatusBar>> instance{};

    Ref<FirstPersonPlayer> Player;
    Ref<Image> energy_bar;
    Ref<Image> remainingGame_bar;
    Ref<Image> hp_bar;
    Ref<Image> killedEnemy_bar;
    Ref<Text> totalBullet_txt;
    Ref<Text> remainingBullet_txt;
    Ref<Text> remainingGrenades_txt;
    Ref<Text> killedEnemy_txt;
    Ref<Text> totalEnemy_txt;
    Ref<Image> GunImage;
    Ref<Text> Bullets;
    Ref<UIController> uIController;
    Ref<GameObject> pickUpButton;
    bool GameFailed = false;
    int killedEnemy = 0;
    int totalEnemy = 71;
    int totalTask = 5;
    int taskCompleted = 0;
    int headShoot = 0;
    float enemyPercent = 0.0f;
    float taskPercent = 0.0f;
    float gamePercent = 0.0f;

    void Awake() override;
    void Update() override;

    void GameEvent(EventNamee e);
    void UpdateGameStats();
    void GameOver();
    // A defeat: marks the match as failed and opens the game-over view.
    void MatchLost();
    void GetGameOverStats(int& enemiesKilled, int& headShots, int& remainingHealth, bool& failed);
    float GetGamePercent(int slot);
    void taskcompelete();
    void UpdateBullets();
    void UpdateEnemys();
    void UpdateHealth();
    void UpdateStamina();
};

} // namespace dz
