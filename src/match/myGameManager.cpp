/*
 * Steps the match through its phases with sequences and delayed calls. Awake claims the world's
 * slot and starts the start-up sequence, which prepares either opening by the stored mode. In
 * battle royale, StartBattleRoyaleMode swaps the helicopter set for the first-person one and
 * SetFPSPos places the player and starts the zone, whose countdown and shrinking sequences start
 * each other in turn through currentArea and tempTimer. In the campaign, TaskComplete moves the
 * objectives on. References to scene objects are resolved at the point of use and skipped when
 * empty.
 */
#include "match/myGameManager.hpp"

#include "ads/AdsManager.hpp"
#include "hud/UIController.hpp"
#include "match/EnemySpawnerForBattleRoyale.hpp"
#include "match/EnemySpawnersController.hpp"
#include "match/KitBridge.hpp"
#include "match/LootBoxScreen.hpp"
#include "match/SpawnersForPickups.hpp"
#include "platform/core/World.hpp"
#include "platform/kit/EnemyAgent.hpp"
#include "platform/kit/EnemyAttack.hpp"
#include "platform/kit/EnemyDamage.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/kit/MapMarker.hpp"
#include "platform/kit/Weapon.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "shared/FadeInOut.hpp"
#include "shared/PrefKeys.hpp"

#include <algorithm>
#include <string>

namespace dz {

void myGameManager::Awake()
{
    Ref<myGameManager>& instance = Instance(GetWorld());
    // A second manager in the same world removes itself and returns before it touches the slot,
    // the kit bridge or the start-up sequence, so the first stays in charge.
    if (myGameManager* live = instance.Get(); live != nullptr && live != this) {
        GetWorld().Destroy(*this);
        return;
    }
    instance = this;
    InstallKitBridge(GetWorld());
    // The last object of the first-person set that carries a player wins.
    for (const Ref<GameObject>& entry : obj_FPS) {
        if (GameObject* object = entry.Get()) {
            if (auto* player = object->GetComponent<FirstPersonPlayer>()) {
                firstPersonPlayer = player;
            }
        }
    }
    StartSequence(&myGameManager::SceneStartUp);
}

void myGameManager::OnEnable()
{
    // The listener holds a Ref and no raw pointer, so a click that comes after the manager is gone
    // finds null and does nothing.
    Ref<myGameManager> self(this);
    openBoxListener_ = LootBoxScreen::OpenBoxButton(GetWorld()).AddListener([self] {
        if (myGameManager* manager = self.Get()) {
            manager->OnOpenBox();
        }
    });
}

void myGameManager::OnDisable()
{
    LootBoxScreen::OpenBoxButton(GetWorld()).RemoveListener(openBoxListener_);
    openBoxListener_ = 0;
}

Sequence myGameManager::SceneStartUp()
{
    std::string mode = Prefs().GetString(keys::kGameMode);
    GetLog().Info(mode);
    // The battle-royale branch leaves early, so the campaign's marker and spawner group stay
    // untouched; its pickup spawners are switched on later by StartBattleRoyaleMode.
    if (keys::IsBattleRoyale(mode)) {
        co_await WaitSeconds(1.0f);
        SetHeliCopterObjects(true);
        SetFPSObjects(false);
        SetFader(0.0f, 0.5f);
        co_return;
    }
    SetFader(0.0f, 0.5f);
    for (const Ref<SpawnersForPickups>& spawner : pickupSpawners) {
        if (SpawnersForPickups* s = spawner.Get()) {
            s->gameObject().SetActive(false);
        }
    }
    if (!Objectives.empty()) {
        if (MapMarker* first = Objectives[0].Get()) {
            first->gameObject().SetActive(true);
        }
    }
    // Group 0 goes with the marker shown above; later pairs are opened by TaskComplete with their
    // own index.
    InitSpawnersControllers(0);
}

GameObject* myGameManager::GetRandomHeliPos()
{
    if (pos_AvailableHeliCopter.empty()) {
        return nullptr;
    }
    int index = Rand().Range(0, static_cast<int>(pos_AvailableHeliCopter.size()));
    // Null can also come from a filled list, when the entry drawn refers to no object any more.
    return pos_AvailableHeliCopter[static_cast<std::size_t>(index)].Get();
}

void myGameManager::SetFader(float val, float tVal)
{
    if (FadeInOut* f = fader.Get()) {
        f->SetAlpha(val, tVal);
    }
}

void myGameManager::SetFPSPos(GameObject& landing)
{
    if (FirstPersonPlayer* player = firstPersonPlayer.Get()) {
        player->transform().SetPosition(landing.transform().Position());
    }
    if (EnemySpawnerForBattleRoyale* spawner = battleRoyaleSpawner.Get()) {
        spawner->InitBattleRoyaleEnemiesSpawner();
    }
    if (GameObject* areas = safeAreas.Get()) {
        areas->SetActive(true);
    }
    startSafezoneFirstTime();
}

void myGameManager::StartBattleRoyaleMode()
{
    SetHeliCopterObjects(false);
    // Ownership is cleared before the first-person set is switched on, so whatever runs on its
    // activation already reads these weapons as not owned.
    for (const Ref<Weapon>& weapon : battleRoyaleWeapons) {
        if (Weapon* w = weapon.Get()) {
            w->owned = false;
        }
    }
    SetFPSObjects(true);
    for (const Ref<SpawnersForPickups>& spawner : pickupSpawners) {
        if (SpawnersForPickups* s = spawner.Get()) {
            s->gameObject().SetActive(true);
        }
    }
    SetFader(0.0f, 0.5f);
    Invoke(&myGameManager::Droneeee, 2.0f);
}

void myGameManager::Droneeee()
{
    if (GameObject* d = drone.Get()) {
        d->SetActive(true);
    }
    if (GameObject* countdown = timeZome.Get()) {
        countdown->SetActive(true);
    }
}

void myGameManager::InitFPSList(GameObject& object)
{
    obj_FPS.emplace_back(object);
}

void myGameManager::SetFPSObjects(bool active)
{
    for (const Ref<GameObject>& entry : obj_FPS) {
        if (GameObject* object = entry.Get()) {
            UIController::SetActiveBehindViews(GetWorld(), *object, active);
        }
    }
}

void myGameManager::SetHeliCopterObjects(bool active)
{
    for (const Ref<GameObject>& entry : obj_heliCopter) {
        if (GameObject* object = entry.Get()) {
            UIController::SetActiveBehindViews(GetWorld(), *object, active);
        }
    }
}

void myGameManager::InitSpawnersControllers(int index)
{
    if (index < 0 || index >= static_cast<int>(spawnersControllers.size())) {
        return;
    }
    if (EnemySpawnersController* group = spawnersControllers[static_cast<std::size_t>(index)].Get()) {
        group->InitEnemies();
    }
}

void myGameManager::ObjectiveButtonAction(bool enable, std::function<void()> action, std::uint64_t caller)
{
    Button* button = objectiveButton.Get();
    if (button == nullptr) {
        return;
    }
    // Each caller has at most one entry here, which pairs its id with the handle the button gave
    // for its action.
    auto mine = std::find_if(objectiveListeners_.begin(), objectiveListeners_.end(),
                             [caller](const CallerListener& l) { return l.caller == caller; });
    if (enable) {
        // Enabling twice from the same caller replaces the earlier action; otherwise one click
        // would run both.
        if (mine != objectiveListeners_.end()) {
            button->onClick.RemoveListener(mine->listener);
            objectiveListeners_.erase(mine);
        }
        objectiveListeners_.push_back(CallerListener{caller, button->onClick.AddListener(std::move(action))});
        button->gameObject().SetActive(true);
        return;
    }
    button->gameObject().SetActive(false);
    if (mine != objectiveListeners_.end()) {
        button->onClick.RemoveListener(mine->listener);
        objectiveListeners_.erase(mine);
    }
}

void myGameManager::TaskComplete(int n)
{
    if (n < 0 || n >= static_cast<int>(Objectives.size())) {
        return;
    }
    if (MapMarker* marker = Objectives[static_cast<std::size_t>(n)].Get()) {
        marker->gameObject().SetActive(true);
    }
    // The two lists may differ in length: with three objectives and two spawner groups, n = 2
    // shows the marker and the popup but starts no enemies.
    if (n < static_cast<int>(spawnersControllers.size())) {
        if (EnemySpawnersController* group = spawnersControllers[static_cast<std::size_t>(n)].Get()) {
            group->InitEnemies();
        }
    }
    ShowPopUp();
}

void myGameManager::ShowPopUp()
{
    if (GameObject* p = popup.Get()) {
        p->SetActive(true);
    }
}

void myGameManager::DismisPopUp()
{
    if (GameObject* p = popup.Get()) {
        p->SetActive(false);
    }
    if (AdsManager* ads = AdsManager::Instance(GetWorld()).Get()) {
        ads->ShowInterstitial();
    }
}

void myGameManager::setDifficulty(int i)
{
    if (i < 0 || i >= static_cast<int>(gameDifficulty.size())) {
        return;
    }
    ApplyDifficultyRow(gameDifficulty[static_cast<std::size_t>(i)]);
}

void myGameManager::ApplyDifficultyRow(const difficulty& row)
{
    // The row is written once into the enemies found now, so ones spawned later keep their own
    // values until the next call. Types other than soldier and dog are left alone.
    std::vector<EnemyAgent*> agents;
    GetWorld().FindObjectsOfType(agents);
    for (EnemyAgent* agent : agents) {
        if (agent->enemyType == EnemyType::Soldier) {
            agent->attackRange = row.enemySoldierAttackRange;
            agent->listenRange = row.enemySoldierListenRange;
        } else if (agent->enemyType == EnemyType::Dog) {
            agent->listenRange = row.enemyDogListenRange;
        }
    }
    std::vector<EnemyDamage*> damages;
    GetWorld().FindObjectsOfType(damages);
    for (EnemyDamage* damage : damages) {
        if (damage->enemyType == EnemyType::Soldier) {
            // This overwrites the current hit points: a soldier wounded down to 20 is back at 100
            // under a row of 100.
            damage->hitPoints = row.enemySoldierHealth;
        } else if (damage->enemyType == EnemyType::Dog) {
            damage->hitPoints = row.enemyDogHealth;
        }
    }
    std::vector<EnemyAttack*> attacks;
    GetWorld().FindObjectsOfType(attacks);
    for (EnemyAttack* attack : attacks) {
        if (attack->enemyType == EnemyType::Soldier) {
            attack->damage = row.enemySoldierDamage;
        } else if (attack->enemyType == EnemyType::Dog) {
            attack->damage = static_cast<float>(row.enemyDogDamage);
        }
    }
}

void myGameManager::OnOpenBox()
{
    LootBoxScreen* screen = GetWorld().FindObjectOfType<LootBoxScreen>();
    AdsManager* ads = AdsManager::Instance(GetWorld()).Get();
    if (screen == nullptr) {
        return;
    }
    if (ads != nullptr && ads->IsRewardedAvailable()) {
        Ref<myGameManager> self(this);
        screen->InitWatchVideoPanel(true, [self] {
            if (myGameManager* manager = self.Get()) {
                manager->OnWatchVideo();
            }
        });
    } else {
        screen->InitNoVideoPanel(true);
    }
}

void myGameManager::OnWatchVideo()
{
    // Looked up afresh, since this runs from the panel's callback, some time after OnOpenBox made
    // its own check.
    AdsManager* ads = AdsManager::Instance(GetWorld()).Get();
    if (ads == nullptr) {
        return;
    }
    ads->ShowRewarded(&myGameManager::VideoCompletedAction);
}

void myGameManager::VideoCompletedAction(World& world)
{
    if (LootBoxScreen* screen = world.FindObjectOfType<LootBoxScreen>()) {
        screen->VideoCompleted();
    }
}

void myGameManager::startSafezoneFirstTime()
{
    GameObject* zone = dangerZone.Get();
    if (zone == nullptr || DeadAreas.empty()) {
        return;
    }
    zone->SetActive(true);
    float radius = DeadAreas[static_cast<std::size_t>(currentArea)].Radius;
    // x and z both start at the stage's radius, and y keeps the height it had; reducePlayArea
    // relies on the two being equal when it tests x alone.
    glm::vec3 scale = zone->transform().LocalScale();
    zone->transform().SetLocalScale({radius, scale.y, radius});
    StartSequence(&myGameManager::WaitForNextArea);
}

Sequence myGameManager::WaitForNextArea()
{
    // Each run counts one second and then starts a fresh run of itself. With a WaitTime of 3, the
    // runs at 1, 2 and 3 show 14, 13 and 12, and the fourth moves on, so the stage lasts 4 s.
    ++tempTimer;
    co_await WaitSeconds(1.0f);
    const DeadArea& stage = DeadAreas[static_cast<std::size_t>(currentArea)];
    if (stage.WaitTime >= static_cast<float>(tempTimer)) {
        // The countdown always starts from 15, whatever the stage's wait.
        if (Text* text = WaitTimeText.Get()) {
            text->SetText(std::to_string(15 - tempTimer));
        }
        StartSequence(&myGameManager::WaitForNextArea);
        co_return;
    }
    // The wait belongs to the old stage, the shrinking to the new one. After the last stage
    // nothing is started and the zone keeps its size.
    ++currentArea;
    tempTimer = 0;
    if (currentArea < static_cast<int>(DeadAreas.size())) {
        StartSequence(&myGameManager::reducePlayArea);
    }
}

Sequence myGameManager::reducePlayArea()
{
    for (;;) {
        GameObject* zone = dangerZone.Get();
        if (zone == nullptr) {
            co_return;
        }
        const DeadArea& stage = DeadAreas[static_cast<std::size_t>(currentArea)];
        glm::vec3 scale = zone->transform().LocalScale();
        // Shrinks at a rate independent of the frame rate: from 100 to a Radius of 60 at speed 5
        // takes about 8 s. The zone ends at most one step below the Radius, as the test runs
        // before each step.
        if (scale.x >= stage.Radius) {
            float step = Time().DeltaTime() * stage.speedForReducingAreas;
            zone->transform().SetLocalScale({scale.x - step, scale.y, scale.z - step});
        } else {
            // The stop has to come first, as it would otherwise end the countdown started for the
            // next stage as well.
            StopAllSequences();
            StartSequence(&myGameManager::WaitForNextArea);
            co_return;
        }
        co_await NextFrame();
    }
}

} // namespace dz
