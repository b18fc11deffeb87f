#include "content/BuildList.hpp"
#include "content/Layers.hpp"
#include "content/LevelParts.hpp"
#include "content/LootBoxParts.hpp"
#include "content/Progression.hpp"
#include "content/SkydiveRig.hpp"

#include "shared/FadeInOut.hpp"
#include "hud/UIController.hpp"
#include "match/DroneController.hpp"
#include "match/EnemySpawnerForBattleRoyale.hpp"
#include "match/SpawnersForPickups.hpp"
#include "match/StatusBar.hpp"
#include "match/myGameManager.hpp"
#include "platform/core/World.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/SceneView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

#include <string>
#include <utility>
#include <vector>

namespace dz::content {

namespace {

// Seven stages from the whole map down to the middle block: 105 s of waiting and 240 s of shrinking, so a match
// that is not lost earlier runs its course in about six minutes after the landing. The countdown always starts
// from 15, so no stage waits longer than that: a longer wait would count down past zero.
const std::vector<DeadArea> kStages = {
    {15.0f, 300.0f, 0.0f}, {15.0f, 240.0f, 1.5f}, {15.0f, 180.0f, 1.5f}, {15.0f, 120.0f, 1.5f},
    {15.0f, 80.0f, 1.0f},  {15.0f, 50.0f, 1.0f},  {15.0f, 25.0f, 0.5f},
};

constexpr glm::vec3 kDroneStart{-150, 45, -150};
constexpr glm::vec3 kDroneTarget{14, 6, 12};

constexpr glm::vec3 kEnemyPoints[] = {
    {-120, 0, -120}, {-60, 0, -150}, {0, 0, -130},  {60, 0, -140},  {130, 0, -90},  {150, 0, -20},  {140, 0, 60},
    {100, 0, 120},   {40, 0, 150},   {-20, 0, 140}, {-80, 0, 130},  {-140, 0, 110}, {-160, 0, 30},  {-150, 0, -30},
    {-90, 0, -80},   {-30, 0, -60},  {50, 0, -40},  {80, 0, 60},    {-50, 0, 80},   {10, 0, 50},
};

// A pickup spawner: its templates in the order it cycles through them, where it may place them, and how often.
struct PickupSpawnerPlan {
    const char* name;
    std::vector<Prefab> pickups;
    std::vector<glm::vec3> points;
    float spawnTime;
};

std::vector<PickupSpawnerPlan> PickupSpawnerPlans()
{
    return {
        {.name = "WeaponSpawner",
         .pickups = {WeaponPickup(kRifleSlot), WeaponPickup(kShotgunSlot), WeaponPickup(kPistolSlot),
                     WeaponPickup(kGrenadeSlot), WeaponPickup(kRifleSlot)},
         .points = {{5, 0, 5}, {-30, 0, 10}, {30, 0, -20}, {-10, 0, -35}},
         .spawnTime = 8.0f},
        {.name = "AmmoSpawner",
         .pickups = {AmmoPickup(kPistolSlot, 24), AmmoPickup(kRifleSlot, 60), AmmoPickup(kShotgunSlot, 16),
                     AmmoPickup(kRifleSlot, 90), AmmoPickup(kGrenadeSlot, 2)},
         .points = {{15, 0, -5}, {-20, 0, 30}, {45, 0, 20}},
         .spawnTime = 15.0f},
        {.name = "HealthSpawner",
         .pickups = {HealthPickup(25), HealthPickup(40), HealthPickup(25), HealthPickup(60)},
         .points = {{0, 0, 20}, {-35, 0, -15}, {35, 0, 35}},
         .spawnTime = 25.0f},
    };
}

void AddPickupSpawner(World& world, myGameManager& manager, PickupSpawnerPlan plan)
{
    GameObject& o = world.CreateGameObject(plan.name);
    auto& spawner = o.AddComponent<SpawnersForPickups>();
    spawner.pickups = std::move(plan.pickups);
    spawner.spawnTime = plan.spawnTime;
    int n = 1;
    for (const glm::vec3& p : plan.points) {
        GameObject& point = world.CreateGameObject(std::string(plan.name) + "Point" + std::to_string(n++), &o);
        point.transform().SetPosition(p);
        spawner.spawnPoints.emplace_back(point);
    }
    // Off until the fight starts.
    o.SetActive(false);
    manager.pickupSpawners.emplace_back(spawner);
}

// A difficulty set by its soldiers; dogs have four fifths of a soldier's health and bite twice as hard.
struct DifficultyPlan {
    const char* name;
    float soldierHealth;
    float soldierAttackRange;
    float soldierDamage;
};

constexpr DifficultyPlan kDifficulties[] = {
    {.name = "Recruit", .soldierHealth = 60, .soldierAttackRange = 20, .soldierDamage = 1},
    {.name = "Regular", .soldierHealth = 80, .soldierAttackRange = 25, .soldierDamage = 2},
    {.name = "Hardened", .soldierHealth = 100, .soldierAttackRange = 30, .soldierDamage = 3},
    {.name = "Veteran", .soldierHealth = 120, .soldierAttackRange = 35, .soldierDamage = 4},
    {.name = "Realistic", .soldierHealth = 150, .soldierAttackRange = 40, .soldierDamage = 6},
};

myGameManager::difficulty Row(const DifficultyPlan& plan)
{
    myGameManager::difficulty row;
    row.Name = plan.name;
    row.enemySoldierHealth = plan.soldierHealth;
    row.enemySoldierAttackRange = plan.soldierAttackRange;
    row.enemySoldierDamage = plan.soldierDamage;
    row.enemyDogHealth = plan.soldierHealth * 0.8f;
    row.enemyDogDamage = static_cast<int>(plan.soldierDamage * 2.0f);
    return row;
}

} // namespace

void BuildBattleRoyale(World& world)
{
    AddPersistentManagers(world);
    BuildGround(world);
    GameObject& managerObject = world.CreateGameObject("GameManager");
    auto& manager = managerObject.AddComponent<myGameManager>();
    manager.fader = BuildFaders(world);
    for (const DifficultyPlan& plan : kDifficulties) {
        manager.gameDifficulty.push_back(Row(plan));
    }

    // The first-person set: on at scene start, switched off after a second, on again at the hand-over.
    PlayerParts player = BuildPlayer(world, {0, 0, 0});
    HudParts hud = BuildHud(world, *player.player);
    manager.obj_FPS = {Ref<GameObject>(player.root), Ref<GameObject>(hud.root)};
    manager.battleRoyaleWeapons = player.weapons;
    manager.uIController = hud.uiController;

    // The safe zone: a square volume whose horizontal scale is the zone size.
    GameObject& areas = world.CreateGameObject("SafeAreas");
    GameObject& zone = world.CreateGameObject("DangerZone", &areas);
    zone.SetTag("DangerZone");
    zone.SetLayer(layers::kZone);
    zone.transform().SetLocalScale({kStages[0].Radius, 200.0f, kStages[0].Radius});
    auto& zoneBox = zone.AddComponent<BoxCollider>();
    zoneBox.isTrigger = true;
    // The edge of the play area as a see-through red wall; the box is the zone's unit volume, scaled with it.
    auto& wall = zone.AddComponent<ShapeRenderer>();
    wall.shape = ShapeRenderer::Shape::Box;
    wall.color = {0.95f, 0.25f, 0.20f, 0.30f};
    zone.SetActive(false);
    GameObject& safe = world.CreateGameObject("SafeZone", &areas);
    safe.SetTag("SafeZone");
    safe.SetLayer(layers::kZone);
    safe.transform().SetPosition({10, 0, 10});
    auto& safeBox = safe.AddComponent<BoxCollider>();
    safeBox.size = {20, 10, 20};
    safeBox.isTrigger = true;
    areas.SetActive(false);
    manager.safeAreas = areas;
    manager.dangerZone = zone;
    manager.safeZone = safe;
    manager.DeadAreas = kStages;

    // On the HUD's canvas, under the match's time bar, so that the player sees the zone's countdown and a view
    // hides it with the rest of the HUD.
    GameObject& countdown = world.CreateGameObject("TimeZome", hud.root);
    auto& countdownRect = countdown.AddComponent<RectTransform>();
    countdownRect.anchorMin = countdownRect.anchorMax = countdownRect.pivot = {0.5f, 1.0f};
    countdownRect.anchoredPosition = {0.0f, -44.0f};
    countdownRect.sizeDelta = {320.0f, 40.0f};
    manager.WaitTimeText = world.CreateGameObject("WaitTimeText", &countdown).AddComponent<Text>();
    manager.WaitTimeText->caption = "Zone closes in";
    countdown.SetActive(false);
    manager.timeZome = countdown;
    // The supply drone comes in from the far corner and drops its box just short of the safe point.
    manager.drone = BuildDrone(world, kDroneStart, kDroneTarget).gameObject();
    BuildLootBoxScreen(world);
    manager.popup = *hud.popup;

    GameObject& spawnerObject = world.CreateGameObject("EnemySpawner");
    auto& spawner = spawnerObject.AddComponent<EnemySpawnerForBattleRoyale>();
    spawner.enemy = {SoldierTemplate, SoldierTemplate, DogTemplate};
    spawner.minTime = 6.0f;
    spawner.maxTime = 14.0f;
    GameObject& pointsRoot = world.CreateGameObject("EnemySpawnPoints");
    int n = 1;
    for (const glm::vec3& p : kEnemyPoints) {
        GameObject& point = world.CreateGameObject("EnemySpawnPoint" + std::to_string(n++), &pointsRoot);
        point.transform().SetLocalPosition(p);
        spawner.points.emplace_back(point);
    }
    manager.battleRoyaleSpawner = spawner;

    for (PickupSpawnerPlan& plan : PickupSpawnerPlans()) {
        AddPickupSpawner(world, manager, std::move(plan));
    }

    // The helicopter-and-skydiver set: off until a second after the scene starts.
    SkydiveRig rig = BuildSkydiveRig(world, manager, *player.root, *hud.root);
    manager.obj_heliCopter = rig.objects;
    for (const Ref<GameObject>& o : rig.objects) {
        if (GameObject* object = o.Get()) {
            object->SetActive(false);
        }
    }
    manager.objectiveButton = *hud.objectiveButton;
}

} // namespace dz::content
