#pragma once

#include "match/DeadArea.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/PerWorld.hpp"
#include "platform/core/Ref.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dz {

class Button;
class EnemySpawnerForBattleRoyale;
class EnemySpawnersController;
class FadeInOut;
class FirstPersonPlayer;
class GameObject;
class MapMarker;
class SpawnersForPickups;
class Text;
class UIController;
class Weapon;
class World;

enum class DifficultyLevel { Recruit = 0, Regular = 1, Hardened = 2, Veteran = 3, Realistic = 4 };

// Runs one match in the gameplay scene: reads the stored mode, sets the scene up for the campaign or the
// battle-royale opening, hands over from the helicopter set to the first-person set at the landing, starts the
// spawners and the drone, drives the safe zone's stages and the campaign objectives, applies difficulty rows,
// and ties the loot box to rewarded ads. One per gameplay scene, reached through Instance.
class myGameManager : public Component {
  public:
    // One row of difficulty values for the enemies present.
    struct difficulty {
        std::string Name;
        float enemySoldierHealth = 100.0f;
        float enemySoldierAttackRange = 30.0f;
        float enemySoldierListenRange = 20.0f;
        float enemySoldierDamage = 5.0f;
        float enemyDogHealth = 100.0f;
        float enemyDogAttackRange = 30.0f;
        float enemyDogListenRange = 20.0f;
        int enemyDogDamage = 10;
    };

    static constexpr PerWorld<Ref<myGameManager>> Instance{};

    Ref<Button> objectiveButton;
    std::vector<Ref<EnemySpawnersController>> spawnersControllers;
    Ref<UIController> uIController;
    std::vector<Ref<MapMarker>> Objectives;
    std::vector<difficulty> gameDifficulty;
    std::vector<Ref<GameObject>> obj_heliCopter;
    std::vector<Ref<GameObject>> obj_FPS;
    std::vector<Ref<GameObject>> pos_AvailableHeliCopter;
    std::vector<Ref<SpawnersForPickups>> pickupSpawners;
    std::vector<Ref<Weapon>> battleRoyaleWeapons;
    Ref<FadeInOut> fader;
    Ref<EnemySpawnerForBattleRoyale> battleRoyaleSpawner;
    Ref<FirstPersonPlayer> firstPersonPlayer;
    Ref<GameObject> safeAreas;
    Ref<GameObject> safeZone;
    Ref<GameObject> dangerZone;
    std::vector<DeadArea> DeadAreas;
    int currentArea = 0;
    int tempTimer = 0;
    Ref<GameObject> timeZome;
    Ref<Text> WaitTimeText;
    Ref<GameObject> drone;
    Ref<GameObject> popup;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // One of pos_AvailableHeliCopter, drawn uniformly; null when the list is empty.
    GameObject* GetRandomHeliPos();
    void SetFader(float val, float tVal);
    void SetFPSPos(GameObject& landing);
    void StartBattleRoyaleMode();
    void Droneeee();
    void InitFPSList(GameObject& object);
    void SetFPSObjects(bool active);
    void SetHeliCopterObjects(bool active);
    void InitSpawnersControllers(int index);
    // enable: the button runs action when clicked, and shows. Disable: hides it and drops the action the same
    // caller added (caller is the calling trigger's object id), so the button only ever runs the action of the
    // trigger the player stands in.
    void ObjectiveButtonAction(bool enable, std::function<void()> action, std::uint64_t caller = 0);
    void TaskComplete(int n);
    void ShowPopUp();
    void DismisPopUp();
    void setDifficulty(int i);
    void OnOpenBox();
    void OnWatchVideo();

    // The safe zone's stages.
    void startSafezoneFirstTime();
    Sequence WaitForNextArea();
    Sequence reducePlayArea();

  private:
    // The rewarded video's success action: holds no state, so one shared function serves every call.
    static void VideoCompletedAction(World& world);
    Sequence SceneStartUp();
    void ApplyDifficultyRow(const difficulty& row);

    struct CallerListener {
        std::uint64_t caller;
        std::uint32_t listener;
    };
    std::vector<CallerListener> objectiveListeners_;
    std::uint32_t openBoxListener_ = 0;
};

} // namespace dz
