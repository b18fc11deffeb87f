#include "content/BuildList.hpp"
#include "content/Layers.hpp"
#include "content/LevelParts.hpp"
#include "content/LootBoxParts.hpp"
#include "content/Progression.hpp"
#include "content/SkydiveRig.hpp"
#include "content/TunableTables.hpp"
#include "content/Tunables.hpp"
#include "content/Widgets.hpp"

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
#include "shared/FadeInOut.hpp"
#include "shared/names/BattleRoyale.hpp"
#include "shared/names/Levels.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dz::content {

namespace {

namespace br = names::battle_royale;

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
    {-120, 0, -120}, {-60, 0, -150}, {0, 0, -130},  {60, 0, -140}, {130, 0, -90},  {150, 0, -20}, {140, 0, 60},
    {100, 0, 120},   {40, 0, 150},   {-20, 0, 140}, {-80, 0, 130}, {-140, 0, 110}, {-160, 0, 30}, {-150, 0, -30},
    {-90, 0, -80},   {-30, 0, -60},  {50, 0, -40},  {80, 0, 60},   {-50, 0, 80},   {10, 0, 50},
};

// A pickup spawner: its templates in the order it cycles through them, where it may place them, and how often.
struct PickupSpawnerPlan {
    std::string_view name;
    std::vector<Prefab> pickups;
    std::vector<glm::vec3> points;
    float spawnTime;
};

// What each ammunition and health pickup gives, in the order their spawners cycle through them.
struct AmmoRow {
    int slot;
    int amount;
};
constexpr AmmoRow kAmmoPickups[] = {
    {kPistolSlot, 24}, {kRifleSlot, 60}, {kShotgunSlot, 16}, {kRifleSlot, 90}, {kGrenadeSlot, 2},
};
constexpr int kHealthPickups[] = {25, 40, 25, 60};
constexpr float kWeaponPause = 8.0f;
constexpr float kAmmoPause = 15.0f;
constexpr float kHealthPause = 25.0f;

std::string PickupKey(const char* kind, std::size_t index)
{
    return std::string("pickups.") + kind + std::to_string(index + 1) + ".amount";
}
std::string PauseKey(const char* kind)
{
    return std::string("pickups.") + kind + ".pause";
}
std::string StageKey(std::size_t index, const char* field)
{
    return "zone.stage" + std::to_string(index + 1) + "." + field;
}
constexpr const char* kMinPauseKey = "spawner.min_pause";
constexpr const char* kMaxPauseKey = "spawner.max_pause";
constexpr float kMinPause = 6.0f;
constexpr float kMaxPause = 14.0f;
constexpr const char* kEnemyHitPointsKey = "enemy.hit_points";
constexpr const char* kEnemyDamageKey = "enemy.damage";

std::vector<PickupSpawnerPlan> PickupSpawnerPlans(const LevelSettings& tuned)
{
    std::vector<Prefab> ammo;
    for (std::size_t i = 0; i < std::size(kAmmoPickups); ++i) {
        ammo.push_back(AmmoPickup(kAmmoPickups[i].slot, tuned.Get(PickupKey("ammo", i), kAmmoPickups[i].amount)));
    }
    std::vector<Prefab> health;
    for (std::size_t i = 0; i < std::size(kHealthPickups); ++i) {
        health.push_back(HealthPickup(tuned.Get(PickupKey("health", i), kHealthPickups[i])));
    }
    return {
        {.name = names::levels::kWeaponSpawner,
         .pickups = {WeaponPickup(kRifleSlot), WeaponPickup(kShotgunSlot), WeaponPickup(kPistolSlot),
                     WeaponPickup(kGrenadeSlot), WeaponPickup(kRifleSlot)},
         .points = {{5, 0, 5}, {-30, 0, 10}, {30, 0, -20}, {-10, 0, -35}},
         .spawnTime = tuned.Get(PauseKey("weapon"), kWeaponPause)},
        {.name = br::kAmmoSpawner,
         .pickups = std::move(ammo),
         .points = {{15, 0, -5}, {-20, 0, 30}, {45, 0, 20}},
         .spawnTime = tuned.Get(PauseKey("ammo"), kAmmoPause)},
        {.name = br::kHealthSpawner,
         .pickups = std::move(health),
         .points = {{0, 0, 20}, {-35, 0, -15}, {35, 0, 35}},
         .spawnTime = tuned.Get(PauseKey("health"), kHealthPause)},
    };
}

void AddPickupSpawner(World& world, myGameManager& manager, PickupSpawnerPlan plan)
{
    GameObject& o = world.CreateGameObject(std::string(plan.name));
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

void AddBattleRoyaleTunables(std::vector<Tunable>& rows)
{
    auto row = [&](std::string name, double value, double min, double max, bool whole, const char* what) {
        rows.push_back({std::move(name), value, min, max, whole, true, false, what});
    };
    row(kEnemyHitPointsKey, EnemyAgent::kBattleRoyaleHitPoints, 1, 10000, false, "every enemy's hit points");
    row(kEnemyDamageKey, EnemyAgent::kBattleRoyaleDamage, 0, 1000, false, "every enemy's damage a hit");
    row(kMinPauseKey, kMinPause, 0, 600, false, "shortest pause between two enemies spawned");
    row(kMaxPauseKey, kMaxPause, 0, 600, false, "longest pause between two enemies spawned");
    for (std::size_t i = 0; i < kStages.size(); ++i) {
        // The countdown always starts from 15: a longer wait would count down past zero.
        row(StageKey(i, "wait"), kStages[i].WaitTime, 0, 15, false, "seconds the stage waits before shrinking");
        row(StageKey(i, "size"), kStages[i].Radius, 1, 400, false, "the zone's width at the stage, metres");
        row(StageKey(i, "shrink"), kStages[i].speedForReducingAreas, 0, 100, false,
            "metres a second the zone shrinks to the stage's width");
    }
    row(PauseKey("weapon"), kWeaponPause, 0.1, 600, false, "seconds between two weapon pickups placed");
    row(PauseKey("ammo"), kAmmoPause, 0.1, 600, false, "seconds between two ammunition pickups placed");
    row(PauseKey("health"), kHealthPause, 0.1, 600, false, "seconds between two health pickups placed");
    for (std::size_t i = 0; i < std::size(kAmmoPickups); ++i) {
        row(PickupKey("ammo", i), kAmmoPickups[i].amount, 0, 10000, true, "rounds the ammunition pickup gives");
    }
    for (std::size_t i = 0; i < std::size(kHealthPickups); ++i) {
        row(PickupKey("health", i), kHealthPickups[i], 0, 10000, true, "hit points the health pickup gives");
    }
}

void BuildBattleRoyale(World& world)
{
    const LevelSettings& tuned = LevelSettings::Of(world);
    AddPersistentManagers(world);
    BuildGround(world);
    GameObject& managerObject = world.CreateGameObject(std::string(names::levels::kGameManager));
    auto& manager = managerObject.AddComponent<myGameManager>();
    manager.fader = BuildFaders(world);
    for (const DifficultyPlan& plan : kDifficulties) {
        manager.gameDifficulty.push_back(Row(plan));
    }

    // The first-person set: on at scene start, switched off after a second, on again at the hand-over.
    PlayerParts player = BuildPlayer(world, {0, 0, 0});
    HudParts hud = BuildHud(world, player);
    manager.obj_FPS = {Ref<GameObject>(player.root), Ref<GameObject>(hud.root)};
    manager.battleRoyaleWeapons = player.weapons;
    manager.uIController = hud.uiController;

    // The safe zone: a square volume whose horizontal scale is the zone size.
    GameObject& areas = world.CreateGameObject(std::string(br::kSafeAreas));
    GameObject& zone = world.CreateGameObject(std::string(br::kDangerZone), &areas);
    zone.SetTag(std::string(br::kDangerZoneTag));
    zone.SetLayer(layers::kZone);
    float firstSize = tuned.Get(StageKey(0, "size"), kStages[0].Radius);
    zone.transform().SetLocalScale({firstSize, 200.0f, firstSize});
    auto& zoneBox = zone.AddComponent<BoxCollider>();
    zoneBox.isTrigger = true;
    // The edge of the play area as a see-through red wall; the box is the zone's unit volume, scaled with it.
    auto& wall = zone.AddComponent<ShapeRenderer>();
    wall.shape = ShapeRenderer::Shape::Box;
    wall.color = {0.95f, 0.25f, 0.20f, 0.30f};
    zone.SetActive(false);
    GameObject& safe = world.CreateGameObject(std::string(br::kSafeZone), &areas);
    safe.SetTag(std::string(br::kSafeZoneTag));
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
    for (std::size_t i = 0; i < kStages.size(); ++i) {
        DeadArea& stage = manager.DeadAreas[i];
        stage.WaitTime = tuned.Get(StageKey(i, "wait"), stage.WaitTime);
        stage.Radius = tuned.Get(StageKey(i, "size"), stage.Radius);
        stage.speedForReducingAreas = tuned.Get(StageKey(i, "shrink"), stage.speedForReducingAreas);
    }

    // On the HUD's canvas, under the match's time bar, so that the player sees the zone's countdown and a view
    // hides it with the rest of the HUD.
    GameObject& countdown = AddWidget(world, std::string(br::kTimeZome), *hud.root);
    PlaceInCorner(countdown, kTop, {0.0f, -44.0f}, {320.0f, 40.0f});
    manager.WaitTimeText = AddText(world, std::string(br::kWaitTimeText), countdown);
    manager.WaitTimeText->caption = "Zone closes in";
    countdown.SetActive(false);
    manager.timeZome = countdown;
    // The supply drone comes in from the far corner and drops its box just short of the safe point.
    manager.drone = BuildDrone(world, kDroneStart, kDroneTarget).gameObject();
    BuildLootBoxScreen(world);
    manager.popup = *hud.popup;

    GameObject& spawnerObject = world.CreateGameObject(std::string(br::kEnemySpawner));
    auto& spawner = spawnerObject.AddComponent<EnemySpawnerForBattleRoyale>();
    spawner.enemy = {SoldierTemplate, SoldierTemplate, DogTemplate};
    spawner.minTime = tuned.Get(kMinPauseKey, kMinPause);
    spawner.maxTime = tuned.Get(kMaxPauseKey, kMaxPause);
    spawner.enemyHitPoints = tuned.Get(kEnemyHitPointsKey, EnemyAgent::kBattleRoyaleHitPoints);
    spawner.enemyDamage = tuned.Get(kEnemyDamageKey, EnemyAgent::kBattleRoyaleDamage);
    GameObject& pointsRoot = world.CreateGameObject(std::string(br::kEnemySpawnPoints));
    int n = 1;
    for (const glm::vec3& p : kEnemyPoints) {
        GameObject& point =
            world.CreateGameObject(std::string(br::kEnemySpawnPoint) + std::to_string(n++), &pointsRoot);
        point.transform().SetLocalPosition(p);
        spawner.points.emplace_back(point);
    }
    manager.battleRoyaleSpawner = spawner;

    for (PickupSpawnerPlan& plan : PickupSpawnerPlans(tuned)) {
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
