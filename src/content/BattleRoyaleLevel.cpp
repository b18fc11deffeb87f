#include "content/BuildList.hpp"
#include "content/Layers.hpp"
#include "content/LevelParts.hpp"
#include "content/SkydiveRig.hpp"


#include "match/EnemySpawnerForBattleRoyale.hpp"
#include "match/SpawnersForPickups.hpp"
#include "match/StatusBar.hpp"
#include "match/myGameManager.hpp"
#include "boot/FadeInOut.hpp"
#include "hud/UIController.hpp"
#include "match/StatusBar.hpp"
#include "platform/core/World.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

#include <string>

namespace dz::content {

namespace {

// Five stages from the whole map down to the middle block: about 175 s of waiting and 165 s of shrinking, so a
// match that is not lost earlier runs its course in about six minutes after the landing.
const std::vector<DeadArea> kStages = {
    {30.0f, 300.0f, 0.0f}, {40.0f, 200.0f, 2.0f}, {40.0f, 120.0f, 2.0f}, {30.0f, 60.0f, 1.5f}, {30.0f, 25.0f, 1.0f},
};

constexpr glm::vec3 kEnemyPoints[] = {
    {-120, 0, -120}, {-60, 0, -150}, {0, 0, -130},  {60, 0, -140},  {130, 0, -90},  {150, 0, -20},  {140, 0, 60},
    {100, 0, 120},   {40, 0, 150},   {-20, 0, 140}, {-80, 0, 130},  {-140, 0, 110}, {-160, 0, 30},  {-150, 0, -30},
    {-90, 0, -80},   {-30, 0, -60},  {50, 0, -40},  {80, 0, 60},    {-50, 0, 80},   {10, 0, 50},
};

void AddPickupSpawner(World& world, myGameManager& manager, const char* name, std::vector<Prefab> templates,
                      std::vector<glm::vec3> points, float interval)
{
    GameObject& o = world.CreateGameObject(name);
    auto& spawner = o.AddComponent<SpawnersForPickups>();
    spawner.pickups = std::move(templates);
    spawner.spawnTime = interval;
    int n = 1;
    for (const glm::vec3& p : points) {
        GameObject& point = world.CreateGameObject(std::string(name) + "Point" + std::to_string(n++), &o);
        point.transform().SetPosition(p);
        spawner.spawnPoints.emplace_back(point);
    }
    // Off until the fight starts.
    o.SetActive(false);
    manager.pickupSpawners.emplace_back(spawner);
}

myGameManager::difficulty Row(const char* name, float health, float range, float damage)
{
    myGameManager::difficulty row;
    row.Name = name;
    row.enemySoldierHealth = health;
    row.enemySoldierAttackRange = range;
    row.enemySoldierDamage = damage;
    row.enemyDogHealth = health * 0.8f;
    row.enemyDogDamage = static_cast<int>(damage * 2.0f);
    return row;
}

} // namespace

void BuildBattleRoyale(World& world)
{
    BuildGround(world);
    GameObject& managerObject = world.CreateGameObject("GameManager");
    auto& manager = managerObject.AddComponent<myGameManager>();
    manager.fader = BuildFaders(world);
    manager.gameDifficulty = {Row("Recruit", 60, 20, 1), Row("Regular", 80, 25, 2), Row("Hardened", 100, 30, 3),
                              Row("Veteran", 120, 35, 4), Row("Realistic", 150, 40, 6)};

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

    GameObject& countdown = world.CreateGameObject("TimeZome");
    manager.WaitTimeText = world.CreateGameObject("WaitTimeText", &countdown).AddComponent<Text>();
    countdown.SetActive(false);
    manager.timeZome = countdown;
    GameObject& drone = world.CreateGameObject("Drone");
    drone.SetActive(false);
    manager.drone = drone;
    GameObject& popup = world.CreateGameObject("Popup");
    popup.SetActive(false);
    manager.popup = popup;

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

    AddPickupSpawner(world, manager, "WeaponSpawner",
                     {WeaponPickup(1, "Rifle"), WeaponPickup(2, "Shotgun"), WeaponPickup(0, "Pistol"),
                      WeaponPickup(3, "Grenade"), WeaponPickup(1, "Rifle")},
                     {{5, 0, 5}, {-30, 0, 10}, {30, 0, -20}, {-10, 0, -35}}, 8.0f);
    AddPickupSpawner(world, manager, "AmmoSpawner",
                     {AmmoPickup(0, 24), AmmoPickup(1, 60), AmmoPickup(2, 16), AmmoPickup(1, 90), AmmoPickup(3, 2)},
                     {{15, 0, -5}, {-20, 0, 30}, {45, 0, 20}}, 15.0f);
    AddPickupSpawner(world, manager, "HealthSpawner",
                     {HealthPickup(25), HealthPickup(40), HealthPickup(25), HealthPickup(60)},
                     {{0, 0, 20}, {-35, 0, -15}, {35, 0, 35}}, 25.0f);

    // The helicopter-and-skydiver set: off until a second after the scene starts.
    SkydiveRig rig = BuildSkydiveRig(world, manager, *player.root, *hud.root);
    manager.obj_heliCopter = rig.objects;
    for (const Ref<GameObject>& o : rig.objects) {
        if (GameObject* object = o.Get()) {
            object->SetActive(false);
        }
    }

    GameObject& objectiveButton = world.CreateGameObject("ObjectiveButton");
    manager.objectiveButton = objectiveButton.AddComponent<Button>();
    objectiveButton.SetActive(false);
}

} // namespace dz::content
