/*
 * Lays out the campaign level: a series of objectives, each with a square patrol route and three
 * guards, all wired to one myGameManager. Two tables say where the objectives lie and what the
 * guards do; BuildCampaign walks them, guards inside objectives, so one index ties an objective to
 * its trigger, route, enemy group and guard strength. AddCampaignTunables lists the guards'
 * strength under the same keys and defaults that BuildCampaign reads back. The player must exist
 * before the HUD, which is built from it.
 */
#include "content/BuildList.hpp"
#include "content/Layers.hpp"
#include "content/LevelParts.hpp"
#include "content/Progression.hpp"
#include "content/TunableTables.hpp"
#include "content/Tunables.hpp"
#include "content/Widgets.hpp"

#include "hud/UIController.hpp"
#include "match/EdgeClimbTriggerActivate.hpp"
#include "match/EnemySpawnersController.hpp"
#include "match/ObjectiveTrigger.hpp"
#include "match/SpawnersForPickups.hpp"
#include "match/StatusBar.hpp"
#include "match/myGameManager.hpp"
#include "platform/core/World.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/kit/MapMarker.hpp"
#include "platform/kit/WaypointGroup.hpp"
#include "platform/kit/Weapon.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/SceneEvent.hpp"
#include "platform/ui/Text.hpp"
#include "shared/FadeInOut.hpp"
#include "shared/names/Campaign.hpp"
#include "shared/names/Levels.hpp"

#include <string>

namespace dz::content {

namespace {

namespace campaign = names::campaign;

// Row order matters: it becomes the trigger's index, the number in the object names and the number
// of strength steps the guards get.
struct ObjectivePlan {
    glm::vec3 at;
    // The group's patrol route around the objective.
    float routeRadius;
};

// Each objective's route and guards stand clear of the buildings (a guard placed inside one can neither be seen
// nor reach anyone).
constexpr ObjectivePlan kObjectives[] = {
    {{-60, 0, -60}, 12.0f}, {{40, 0, -95}, 14.0f}, {{110, 0, 5}, 10.0f}, {{-20, 0, 90}, 16.0f}, {{120, 0, 120}, 12.0f},
};

// The three guards of each objective, side by side on the near (south) edge of its route: a soldier who patrols, one
// who stands watch, and a dog that patrols. Each objective's guards are tougher than the last one's.
struct GuardPlan {
    bool dog;
    bool walkOnPatrol;
    bool standWatch;
};

// The row number also sets where a guard stands. The offset subtracts a fixed 1, which centres
// exactly three; a fourth row would stand 6 m to one side.
constexpr GuardPlan kGuards[] = {
    {.dog = false, .walkOnPatrol = true, .standWatch = false},
    {.dog = false, .walkOnPatrol = false, .standWatch = true},
    {.dog = true, .walkOnPatrol = true, .standWatch = false},
};
constexpr float kGuardSpacing = 3.0f;
// The volume around the last objective that wakes the objective's own.
constexpr float kEdgeVolumeSize = 30.0f;
// With these defaults hit points run 60, 80, 100, 120, 140 over the five objectives, and damage 2,
// 3, 4, 5, 6.
constexpr float kFirstGuardHitPoints = 60.0f;
constexpr float kGuardHitPointsPerObjective = 20.0f;
constexpr float kFirstGuardDamage = 2.0f;
constexpr float kGuardDamagePerObjective = 1.0f;

constexpr const char* kGuardHitPointsKey = "campaign.guard.hit_points";
constexpr const char* kGuardHitPointsStepKey = "campaign.guard.hit_points_step";
constexpr const char* kGuardDamageKey = "campaign.guard.damage";
constexpr const char* kGuardDamageStepKey = "campaign.guard.damage_step";

} // namespace

void AddCampaignTunables(std::vector<Tunable>& rows)
{
    // The minimum is fixed at 0, so a step may be nothing, which makes the guards of all
    // objectives equally strong. The last two flags are the reverse of those in
    // AddBattleRoyaleTunables.
    auto row = [&](const char* name, double value, double max, const char* what) {
        rows.push_back({name, value, 0, max, false, false, true, what});
    };
    // Written out because its minimum is 1, not the helper's 0.
    rows.push_back({kGuardHitPointsKey, kFirstGuardHitPoints, 1, 10000, false, false, true,
                    "hit points of the first objective's guards"});
    row(kGuardHitPointsStepKey, kGuardHitPointsPerObjective, 10000, "hit points more for each next objective's");
    row(kGuardDamageKey, kFirstGuardDamage, 1000, "damage a hit of the first objective's guards");
    row(kGuardDamageStepKey, kGuardDamagePerObjective, 1000, "damage more for each next objective's");
}

void BuildCampaign(World& world)
{
    const LevelSettings& tuned = LevelSettings::Of(world);
    const float guardHitPoints = tuned.Get(kGuardHitPointsKey, kFirstGuardHitPoints);
    const float guardHitPointsStep = tuned.Get(kGuardHitPointsStepKey, kGuardHitPointsPerObjective);
    const float guardDamage = tuned.Get(kGuardDamageKey, kFirstGuardDamage);
    const float guardDamageStep = tuned.Get(kGuardDamageStepKey, kGuardDamagePerObjective);
    AddPersistentManagers(world);
    BuildGround(world);
    GameObject& managerObject = world.CreateGameObject(std::string(names::levels::kGameManager));
    auto& manager = managerObject.AddComponent<myGameManager>();
    manager.fader = BuildFaders(world);

    PlayerParts player = BuildPlayer(world, {0, 0, -150});
    // The mission's weapons: the rifle in hand, the pistol in the holster.
    player.weapons[kPistolSlot]->owned = true;
    // Being in hand takes three settings that must agree: the weapon is owned, its object is
    // active and the player's current slot points at it. The pistol is only marked as owned.
    Weapon& rifle = *player.weapons[kRifleSlot];
    rifle.owned = true;
    rifle.gameObject().SetActive(true);
    player.player->currentWeaponSlot = kRifleSlot;
    HudParts hud = BuildHud(world, player);
    hud.statusBar->totalTask = static_cast<int>(std::size(kObjectives));
    // Counts one enemy for each spawner made below: 5 objectives x 3 guards = 15. Both totals
    // follow the tables when a row is added.
    hud.statusBar->totalEnemy = static_cast<int>(std::size(kObjectives) * std::size(kGuards));
    manager.obj_FPS = {Ref<GameObject>(player.root), Ref<GameObject>(hud.root)};
    manager.uIController = hud.uiController;

    for (std::size_t i = 0; i < std::size(kObjectives); ++i) {
        const ObjectivePlan& plan = kObjectives[i];
        std::string index = std::to_string(i + 1);
        GameObject& objective = world.CreateGameObject(std::string(campaign::kObjective) + index);
        objective.transform().SetPosition(plan.at);
        auto& volume = objective.AddComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.size = {6, 4, 6};
        auto& marker = objective.AddComponent<MapMarker>();
        marker.label = "Objective " + index;
        auto& trigger = objective.AddComponent<ObjectiveTrigger>();
        trigger.index = static_cast<int>(i);
        // What the briefing is about: shown while the objective's action runs.
        GameObject& intel = world.CreateGameObject(std::string(campaign::kIntel) + index, &objective);
        intel.SetActive(false);
        trigger.objective = intel;
        // The route and the enemy group below are root objects of their own, so this does not
        // switch them off.
        objective.SetActive(false);
        // The manager gets the marker, not the object, in the same order as the
        // spawnersControllers below.
        manager.Objectives.emplace_back(marker);
        if (i + 1 == std::size(kObjectives)) {
            // The last one completes on entry. Its volume is switched on by the wider one around it, the first
            // time anything (the player or one of its guards) enters that.
            trigger.lastObjective = true;
            // Only the collider is disabled, so the objective can become active while its 6 m
            // volume still waits. The wider volume reaches 15 m from the centre and the route 12
            // m, so a guard on the route is inside it.
            volume.SetEnabled(false);
            GameObject& edge = world.CreateGameObject(std::string(campaign::kEdgeClimbTrigger), &objective);
            auto& edgeVolume = edge.AddComponent<BoxCollider>();
            edgeVolume.isTrigger = true;
            edgeVolume.size = {kEdgeVolumeSize, 4, kEdgeVolumeSize};
            edge.AddComponent<EdgeClimbTriggerActivate>().triggerToActivate = volume;
        }

        GameObject& route = world.CreateGameObject(std::string(campaign::kRoute) + index);
        auto& waypoints = route.AddComponent<WaypointGroup>();
        // The corners go round the square, never across it: for the first objective (-72, -72),
        // (-48, -72), (-48, -48), (-72, -48) in x and z. The group is handed no list; the corners
        // are its children, numbered in this order.
        for (int corner = 0; corner < 4; ++corner) {
            float dx = (corner == 0 || corner == 3) ? -plan.routeRadius : plan.routeRadius;
            float dz = corner < 2 ? -plan.routeRadius : plan.routeRadius;
            world.CreateGameObject(std::string(campaign::kWaypointPrefix) + std::to_string(corner + 1), &route)
                .transform()
                .SetPosition(plan.at + glm::vec3(dx, 0, dz));
        }

        GameObject& group = world.CreateGameObject(std::string(campaign::kEnemyGroup) + index);
        auto& controller = group.AddComponent<EnemySpawnersController>();
        controller.timeOffset = 2.0f;
        for (std::size_t s = 0; s < std::size(kGuards); ++s) {
            const GuardPlan& guard = kGuards[s];
            std::string number = std::to_string(s + 1);
            GameObject& point = world.CreateGameObject(std::string(campaign::kEnemySpawnerPrefix) + number, &group);
            // Gives -3, 0 and 3, so the first objective's guards start at x = -63, -60 and -57 on
            // the route's edge at z = -72, and no two share a spot.
            float across = kGuardSpacing * (static_cast<float>(s) - 1.0f);
            point.transform().SetPosition(plan.at + glm::vec3(across, 0, -plan.routeRadius));
            auto& spawner = point.AddComponent<EnemySpawner>();
            spawner.enemy = guard.dog ? Prefab(DogTemplate) : Prefab(SoldierTemplate);
            spawner.waypoints = waypoints;
            spawner.enemyName = ("Guard " + index).append(".").append(number);
            spawner.walkOnPatrol = guard.walkOnPatrol;
            spawner.standWatch = guard.standWatch;
            // The index starts at zero, so the first objective keeps the plain base value. The sum
            // is not clamped: with base and step both at their maximum of 10000, the fifth group
            // would get 50000.
            spawner.hitPoints = guardHitPoints + guardHitPointsStep * static_cast<float>(i);
            spawner.damage = guardDamage + guardDamageStep * static_cast<float>(i);
            controller.spawners.emplace_back(spawner);
        }
        manager.spawnersControllers.emplace_back(controller);
    }

    // The campaign gives weapons by mission, not by pickups: the manager switches these off at start.
    GameObject& pickups = world.CreateGameObject(std::string(names::levels::kWeaponSpawner));
    // Gets one template but no spawn points or pause, and stays active here, whereas the battle
    // royale deactivates its pickup spawners as it builds them.
    auto& spawner = pickups.AddComponent<SpawnersForPickups>();
    spawner.pickups = {WeaponPickup(kRifleSlot)};
    manager.pickupSpawners.emplace_back(spawner);

    GameObject& popup = *hud.popup;
    AddText(world, std::string(campaign::kPopupText), popup, "Objective complete! Next objective marked.");
    // No words are passed: CaptionButtons later finds the button by this name and words it "OK".
    AddButton(world, std::string(campaign::kDismisPopUp), popup, manager, &myGameManager::DismisPopUp);
    manager.popup = popup;
    manager.objectiveButton = *hud.objectiveButton;
}

} // namespace dz::content
