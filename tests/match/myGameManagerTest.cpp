#include "boot/FadeInOut.hpp"
#include "match/EnemySpawnerForBattleRoyale.hpp"
#include "match/EnemySpawnersController.hpp"
#include "match/LootBoxScreen.hpp"
#include "match/SpawnersForPickups.hpp"
#include "match/myGameManager.hpp"
#include "platform/kit/EnemyAgent.hpp"
#include "platform/kit/EnemyAttack.hpp"
#include "platform/kit/EnemyDamage.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/kit/MapMarker.hpp"
#include "platform/kit/Weapon.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>

namespace dz {
namespace {

// A gameplay scene with the manager's references wired: two first-person objects, a helicopter set, drop
// points, three objectives with an enemy group each, a pickup spawner, the fade cover and the zone objects.
class MatchScene : public test::WorldFixture {
  protected:
    void Build(const char* mode)
    {
        if (mode != nullptr) {
            world.Prefs().SetString("GameMode", mode);
        }
        GameObject& cover = world.CreateGameObject("Fader");
        cover.AddComponent<CanvasGroup>().SetAlpha(1.0f);
        fade = &cover.AddComponent<FadeInOut>();

        GameObject& managerObject = world.CreateGameObject("GameManager");
        manager = &managerObject.AddComponent<myGameManager>();
        manager->fader = *fade;
        for (int i = 0; i < 2; ++i) {
            GameObject& o = world.CreateGameObject("FPS" + std::to_string(i));
            players[i] = &o.AddComponent<FirstPersonPlayer>();
            manager->obj_FPS.emplace_back(o);
        }
        GameObject& hud = world.CreateGameObject("HUD");
        manager->obj_FPS.emplace_back(hud);
        for (const char* name : {"Helicopter", "SkyDiver"}) {
            GameObject& o = world.CreateGameObject(name);
            o.SetActive(false);
            manager->obj_heliCopter.emplace_back(o);
        }
        for (int i = 0; i < 3; ++i) {
            GameObject& objective = world.CreateGameObject("Objective" + std::to_string(i));
            manager->Objectives.emplace_back(objective.AddComponent<MapMarker>());
            objective.SetActive(false);
            GameObject& group = world.CreateGameObject("Group" + std::to_string(i));
            auto& controller = group.AddComponent<EnemySpawnersController>();
            GameObject& point = world.CreateGameObject("Spawner", &group);
            auto& spawner = point.AddComponent<EnemySpawner>();
            spawner.enemy = [i](World& w) -> GameObject& {
                return w.CreateGameObject("GroupEnemy" + std::to_string(i));
            };
            controller.spawners.emplace_back(spawner);
            manager->spawnersControllers.emplace_back(controller);
        }
        GameObject& pickups = world.CreateGameObject("Pickups");
        manager->pickupSpawners.emplace_back(pickups.AddComponent<SpawnersForPickups>());
        GameObject& weapon = world.CreateGameObject("Rifle");
        auto& rifle = weapon.AddComponent<Weapon>();
        rifle.owned = true;
        manager->battleRoyaleWeapons.emplace_back(rifle);
        for (const char* name : {"SafeAreas", "Drone", "TimeZome", "Popup"}) {
            world.CreateGameObject(name).SetActive(false);
        }
        manager->safeAreas = world.Find("SafeAreas", true);
        manager->drone = world.Find("Drone", true);
        manager->timeZome = world.Find("TimeZome", true);
        manager->popup = world.Find("Popup", true);
        GameObject& zone = world.CreateGameObject("DangerZone", manager->safeAreas.Get());
        manager->dangerZone = zone;
        manager->DeadAreas = {DeadArea{15.0f, 100.0f, 0.0f}};
        GameObject& spawnerObject = world.CreateGameObject("EnemySpawner");
        auto& brSpawner = spawnerObject.AddComponent<EnemySpawnerForBattleRoyale>();
        brSpawner.enemy = {[](World& w) -> GameObject& { return w.CreateGameObject("Trooper"); }};
        brSpawner.points = {Ref<GameObject>(world.CreateGameObject("SpawnPoint"))};
        manager->battleRoyaleSpawner = brSpawner;
    }
    bool Active(const char* name) { return world.Find(name) != nullptr; }

    FadeInOut* fade = nullptr;
    myGameManager* manager = nullptr;
    FirstPersonPlayer* players[2] = {};
};

TEST_F(MatchScene, WithNoModeTheCampaignStartsAtOnce)
{
    Build(nullptr);
    Step();
    EXPECT_EQ(myGameManager::Instance.Get(), manager);
    EXPECT_TRUE(fade->isFading);
    EXPECT_EQ(fade->targetAlpha, 0.0f);
    EXPECT_EQ(fade->timeToFade, 0.5f);
    EXPECT_FALSE(Active("Pickups"));
    EXPECT_TRUE(Active("Objective0"));
    EXPECT_FALSE(Active("Objective1"));
    EXPECT_NE(world.Find("GroupEnemy0"), nullptr) << "group 0 woke";
    EXPECT_EQ(world.Find("GroupEnemy1"), nullptr);
    EXPECT_TRUE(Active("FPS0")) << "the sets keep what the scene gives them";
    EXPECT_FALSE(Active("Helicopter"));
}

TEST_F(MatchScene, ModeInOtherLetterCaseIsTheCampaign)
{
    Build("battle royale mode");
    Step();
    EXPECT_TRUE(Active("Objective0"));
}

TEST_F(MatchScene, BattleRoyaleSwitchesTheSetsAfterOneSecond)
{
    Build("Battle Royale Mode");
    Step();
    Advance(0.9);
    EXPECT_TRUE(Active("FPS0"));
    EXPECT_FALSE(Active("Helicopter"));
    EXPECT_FALSE(fade->isFading);
    EXPECT_FALSE(Active("Objective0"));
    Advance(0.2);
    EXPECT_FALSE(Active("FPS0"));
    EXPECT_FALSE(Active("HUD"));
    EXPECT_TRUE(Active("Helicopter"));
    EXPECT_TRUE(Active("SkyDiver"));
    EXPECT_TRUE(fade->isFading);
    EXPECT_EQ(fade->targetAlpha, 0.0f);
}

TEST_F(MatchScene, TheLastFirstPersonObjectWinsAndTheKitPlayerRegisters)
{
    Build(nullptr);
    Step();
    EXPECT_EQ(manager->firstPersonPlayer.Get(), players[1]);
    // Both players started and registered their objects, after the three the scene gave.
    ASSERT_EQ(manager->obj_FPS.size(), 5u);
    EXPECT_EQ(manager->obj_FPS[3].Get(), &players[0]->gameObject());
}

TEST_F(MatchScene, ASecondManagerRemovesItself)
{
    Build(nullptr);
    Step();
    // The removed manager is freed at the end of the frame: only a Ref may look at it afterwards.
    Ref<myGameManager> second = world.CreateGameObject("Other").AddComponent<myGameManager>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(myGameManager::Instance.Get(), manager);
}

TEST_F(MatchScene, AOneEntryDropListAlwaysGivesThatEntry)
{
    Build(nullptr);
    EXPECT_EQ(manager->GetRandomHeliPos(), nullptr);
    GameObject& only = world.CreateGameObject("DropPoint");
    manager->pos_AvailableHeliCopter = {Ref<GameObject>(only)};
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(manager->GetRandomHeliPos(), &only);
    }
}

TEST_F(MatchScene, LandingAndFightStartHandOverInOrder)
{
    Build("Battle Royale Mode");
    Step();
    Advance(1.1);
    GameObject& landing = world.CreateGameObject("Landing");
    landing.transform().SetPosition({12, 3, -7});
    landing.transform().SetEulerAngles({0, 90, 0});
    manager->SetFPSPos(landing);
    EXPECT_EQ(players[1]->transform().Position(), glm::vec3(12, 3, -7));
    EXPECT_EQ(players[1]->transform().EulerAngles().y, 0.0f) << "rotation untouched";
    EXPECT_TRUE(Active("SafeAreas"));
    EXPECT_TRUE(Active("DangerZone"));
    EXPECT_EQ(world.Find("DangerZone")->transform().LocalScale().x, 100.0f);

    Advance(2.0);
    manager->StartBattleRoyaleMode();
    EXPECT_FALSE(Active("Helicopter"));
    EXPECT_FALSE(manager->battleRoyaleWeapons[0]->owned);
    EXPECT_TRUE(Active("FPS0"));
    EXPECT_TRUE(Active("Pickups"));
    EXPECT_EQ(fade->targetAlpha, 0.0f);
    EXPECT_FALSE(Active("Drone"));
    Advance(1.9);
    EXPECT_FALSE(Active("Drone"));
    Advance(0.2);
    EXPECT_TRUE(Active("Drone"));
    EXPECT_TRUE(Active("TimeZome"));
    EXPECT_EQ(world.Find("Enemy 1"), nullptr);
    Advance(1.0);
    EXPECT_NE(world.Find("Enemy 1"), nullptr) << "the spawner started at the landing, 5 s before";
}

TEST_F(MatchScene, TaskCompleteShowsTheNextObjectiveUpToTheLast)
{
    Build(nullptr);
    Step();
    manager->TaskComplete(1);
    EXPECT_TRUE(Active("Objective1"));
    EXPECT_NE(world.Find("GroupEnemy1"), nullptr);
    EXPECT_TRUE(Active("Popup"));
    manager->DismisPopUp();
    EXPECT_FALSE(Active("Popup"));
    std::size_t objects = world.ObjectCount();
    manager->TaskComplete(3);
    Step();
    EXPECT_EQ(world.ObjectCount(), objects);
    EXPECT_FALSE(Active("Popup"));
}

TEST_F(MatchScene, DifficultyRowsReachSoldiersAndDogs)
{
    Build(nullptr);
    auto makeEnemy = [&](const char* name, EnemyType type) {
        GameObject& o = world.CreateGameObject(name);
        auto& agent = o.AddComponent<EnemyAgent>();
        agent.enemyType = type;
        agent.attackRange = 3.0f;
        agent.listenRange = 4.0f;
        o.AddComponent<EnemyDamage>().enemyType = type;
        o.AddComponent<EnemyAttack>().enemyType = type;
        return &agent;
    };
    EnemyAgent* soldier = makeEnemy("Soldier", EnemyType::Soldier);
    EnemyAgent* dog = makeEnemy("Dog", EnemyType::Dog);
    myGameManager::difficulty row;
    row.enemySoldierHealth = 150;
    row.enemySoldierAttackRange = 40;
    row.enemySoldierListenRange = 50;
    row.enemySoldierDamage = 9;
    row.enemyDogHealth = 70;
    row.enemyDogAttackRange = 99;
    row.enemyDogListenRange = 33;
    row.enemyDogDamage = 12;
    manager->gameDifficulty = {myGameManager::difficulty{}, row};
    Step();
    manager->setDifficulty(1);
    EXPECT_EQ(soldier->attackRange, 40.0f);
    EXPECT_EQ(soldier->listenRange, 50.0f);
    EXPECT_EQ(soldier->GetComponent<EnemyDamage>()->hitPoints, 150.0f);
    EXPECT_EQ(soldier->GetComponent<EnemyAttack>()->damage, 9.0f);
    EXPECT_EQ(dog->attackRange, 3.0f) << "a dog keeps its own attack range";
    EXPECT_EQ(dog->listenRange, 33.0f);
    EXPECT_EQ(dog->GetComponent<EnemyDamage>()->hitPoints, 70.0f);
    EXPECT_EQ(dog->GetComponent<EnemyAttack>()->damage, 12.0f);
    manager->setDifficulty(7); // no such row: nothing changes
    EXPECT_EQ(soldier->attackRange, 40.0f);
}

TEST_F(MatchScene, TheObjectiveButtonOnlyRunsTheActionOfTheTriggerThePlayerStandsIn)
{
    Build(nullptr);
    GameObject& buttonObject = world.CreateGameObject("ObjectiveButton");
    auto& button = buttonObject.AddComponent<Button>();
    buttonObject.SetActive(false);
    manager->objectiveButton = button;
    Step();
    std::vector<int> ran;
    manager->ObjectiveButtonAction(true, [&] { ran.push_back(1); }, 101);
    EXPECT_TRUE(buttonObject.ActiveSelf());
    manager->ObjectiveButtonAction(false, [&] { ran.push_back(1); }, 101);
    EXPECT_FALSE(buttonObject.ActiveSelf());
    manager->ObjectiveButtonAction(true, [&] { ran.push_back(2); }, 202);
    button.Click();
    EXPECT_EQ(ran, (std::vector<int>{2}));
}

TEST_F(MatchScene, WithoutAnAdManagerTheLootBoxOffersNoVideo)
{
    Build(nullptr);
    GameObject& screenObject = world.CreateGameObject("LootBoxScreen");
    auto& screen = screenObject.AddComponent<LootBoxScreen>();
    Step();
    LootBoxScreen::OpenBoxButton.Invoke();
    EXPECT_TRUE(screen.noVideoShown);
    EXPECT_FALSE(screen.watchVideoOffered);
    manager->OnWatchVideo();
    EXPECT_EQ(screen.videosCompleted, 0) << "no reward without an ad that reports one";
    manager->gameObject().SetActive(false);
    screen.noVideoShown = false;
    LootBoxScreen::OpenBoxButton.Invoke();
    EXPECT_FALSE(screen.noVideoShown) << "a disabled manager does not listen";
}

} // namespace
} // namespace dz
