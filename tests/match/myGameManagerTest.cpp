/*
 * Tests the match manager with two fixtures. MatchScene wires a small scene and checks how the
 * campaign or battle royale starts, then the landing, objectives, difficulty, objective button and
 * loot-box answer. ZoneStages sets up little more than the danger zone, records its size and
 * countdown frame by frame, and compares them with times worked out from the stage list. In both,
 * the GameMode preference and the references are set before the first Step, because the manager
 * acts on them when it starts. A DeadArea gives, in order, a wait in seconds, a radius and a
 * shrink speed per second.
 */
#include "match/myGameManager.hpp"
#include "content/LootBoxParts.hpp"
#include "match/EnemySpawnerForBattleRoyale.hpp"
#include "match/EnemySpawnersController.hpp"
#include "match/LootBoxScreen.hpp"
#include "match/SpawnersForPickups.hpp"
#include "platform/kit/EnemyAgent.hpp"
#include "platform/kit/EnemyAttack.hpp"
#include "platform/kit/EnemyDamage.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/kit/MapMarker.hpp"
#include "platform/kit/Weapon.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Text.hpp"
#include "shared/FadeInOut.hpp"
#include "support/WorldFixture.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace dz {
namespace {

// A gameplay scene with the manager's references wired: two first-person objects, a helicopter set, drop
// points, three objectives with an enemy group each, a pickup spawner, the fade cover and the zone objects.
class MatchScene : public test::WorldFixture {
  protected:
    // Creates and wires the scene but runs no frame, so a test can still add references before the
    // Step that starts the manager. A null mode leaves the GameMode preference unset.
    void Build(const char* mode)
    {
        if (mode != nullptr) {
            world.Prefs().SetString("GameMode", mode);
        }
        GameObject& cover = world.CreateGameObject("Fader");
        // The cover starts opaque, so a fade to 0 has something to do and isFading can be
        // observed.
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
        // The HUD shares the list with the first-person objects, so it is switched off and on
        // together with them.
        manager->obj_FPS.emplace_back(hud);
        for (const char* name : {"Helicopter", "SkyDiver"}) {
            GameObject& o = world.CreateGameObject(name);
            o.SetActive(false);
            manager->obj_heliCopter.emplace_back(o);
        }
        for (int i = 0; i < 3; ++i) {
            GameObject& objective = world.CreateGameObject("Objective" + std::to_string(i));
            manager->Objectives.emplace_back(objective.AddComponent<MapMarker>());
            // Objectives start hidden, so one that is active later was shown by the manager.
            objective.SetActive(false);
            GameObject& group = world.CreateGameObject("Group" + std::to_string(i));
            auto& controller = group.AddComponent<EnemySpawnersController>();
            GameObject& point = world.CreateGameObject("Spawner", &group);
            auto& spawner = point.AddComponent<EnemySpawner>();
            // The index is captured by value because the spawner calls this after the loop has
            // ended; it goes into the name, which tells the tests which group woke.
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
        // Owned at first, so that the start of the fight can be seen to take it away.
        rifle.owned = true;
        manager->battleRoyaleWeapons.emplace_back(rifle);
        for (const char* name : {"SafeAreas", "Drone", "TimeZome", "Popup"}) {
            world.CreateGameObject(name).SetActive(false);
        }
        // These objects were just switched off, and a plain Find passes over inactive objects; the
        // second argument includes them.
        manager->safeAreas = world.Find("SafeAreas", true);
        manager->drone = world.Find("Drone", true);
        manager->timeZome = world.Find("TimeZome", true);
        manager->popup = world.Find("Popup", true);
        // As a child of SafeAreas, the zone can only count as active once its parent is switched
        // on too.
        GameObject& zone = world.CreateGameObject("DangerZone", manager->safeAreas.Get());
        manager->dangerZone = zone;
        // A single stage: its radius of 100 becomes the zone's size at the landing, and with no
        // second stage there is nothing to shrink to.
        manager->DeadAreas = {DeadArea{15.0f, 100.0f, 0.0f}};
        GameObject& spawnerObject = world.CreateGameObject("EnemySpawner");
        auto& brSpawner = spawnerObject.AddComponent<EnemySpawnerForBattleRoyale>();
        // The landing test looks for this enemy as "Enemy 1", so the name given here is not the
        // one it keeps.
        brSpawner.enemy = {[](World& w) -> GameObject& { return w.CreateGameObject("Trooper"); }};
        brSpawner.points = {Ref<GameObject>(world.CreateGameObject("SpawnPoint"))};
        manager->battleRoyaleSpawner = brSpawner;
    }
    // Null means switched off or not there at all, so a mistyped name also reads as inactive.
    bool Active(const char* name) { return world.Find(name) != nullptr; }

    FadeInOut* fade = nullptr;
    myGameManager* manager = nullptr;
    FirstPersonPlayer* players[2] = {};
};

TEST_F(MatchScene, WithNoModeTheCampaignStartsAtOnce)
{
    Build(nullptr);
    Step();
    EXPECT_EQ(myGameManager::Instance(world).Get(), manager);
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
    // The mode is compared letter for letter, so a difference in case alone falls back to the
    // campaign.
    Build("battle royale mode");
    Step();
    EXPECT_TRUE(Active("Objective0"));
}

TEST_F(MatchScene, BattleRoyaleSwitchesTheSetsAfterOneSecond)
{
    Build("Battle Royale Mode");
    Step();
    // 0.9 s and then 0.2 s more put the checks on either side of the one-second delay, at 0.9 and
    // 1.1 s.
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
    // Entries 0 to 2 are FPS0, FPS1 and HUD from Build; FPS0 registers itself again as entry 3, so
    // the list holds it twice.
    EXPECT_EQ(manager->obj_FPS[3].Get(), &players[0]->gameObject());
}

TEST_F(MatchScene, ASecondManagerRemovesItself)
{
    Build(nullptr);
    // The first manager has to start alone, so that it is already the instance when the second one
    // appears.
    Step();
    // The removed manager is freed at the end of the frame: only a Ref may look at it afterwards.
    Ref<myGameManager> second = world.CreateGameObject("Other").AddComponent<myGameManager>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(myGameManager::Instance(world).Get(), manager);
}

TEST_F(MatchScene, AOneEntryDropListAlwaysGivesThatEntry)
{
    Build(nullptr);
    // With an empty list there is no drop point to give, and the answer is null.
    EXPECT_EQ(manager->GetRandomHeliPos(), nullptr);
    GameObject& only = world.CreateGameObject("DropPoint");
    manager->pos_AvailableHeliCopter = {Ref<GameObject>(only)};
    // The pick is random, so it is drawn repeatedly; an index past the one entry would be likely
    // to show within 20 draws.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(manager->GetRandomHeliPos(), &only);
    }
}

TEST_F(MatchScene, LandingAndFightStartHandOverInOrder)
{
    Build("Battle Royale Mode");
    Step();
    // Runs past the one-second switch, so the helicopter set is on and the first-person set off,
    // as at a real landing.
    Advance(1.1);
    GameObject& landing = world.CreateGameObject("Landing");
    landing.transform().SetPosition({12, 3, -7});
    // The landing point is turned by 90 degrees so that a copied rotation would show on the
    // player.
    landing.transform().SetEulerAngles({0, 90, 0});
    manager->SetFPSPos(landing);
    EXPECT_EQ(players[1]->transform().Position(), glm::vec3(12, 3, -7));
    EXPECT_EQ(players[1]->transform().EulerAngles().y, 0.0f) << "rotation untouched";
    EXPECT_TRUE(Active("SafeAreas"));
    EXPECT_TRUE(Active("DangerZone"));
    EXPECT_EQ(world.Find("DangerZone")->transform().LocalScale().x, 100.0f);

    // Two delays overlap from here. The fight starts 2 s after the landing, and the drone follows
    // 2 s after that: absent at 3.9 s, there at 4.1 s. The enemy spawner counts 5 s from the
    // landing itself: nothing at 4.1 s, the first enemy by 5.1 s.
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
    // The argument is the index of the objective to show next, counted from 0, and its enemy group
    // wakes with it.
    manager->TaskComplete(1);
    EXPECT_TRUE(Active("Objective1"));
    EXPECT_NE(world.Find("GroupEnemy1"), nullptr);
    EXPECT_TRUE(Active("Popup"));
    manager->DismisPopUp();
    EXPECT_FALSE(Active("Popup"));
    // With three objectives the last index is 2, so 3 means none is left: no enemy may be spawned
    // and the popup must stay closed.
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
        // The agent's own ranges differ from the values in the row, so a range that was kept can
        // be told from one that was set.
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
    // A dog's attack range is in the row but must not be applied; 99 would stand out if it were.
    row.enemyDogAttackRange = 99;
    row.enemyDogListenRange = 33;
    row.enemyDogDamage = 12;
    // The filled row sits at index 1 behind a default one, so reading the wrong row would fail the
    // checks.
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
    // The number names the trigger. Entering 101 adds its action, leaving 101 removes it, and
    // entering 202 adds another, so the click runs {2}; a leftover action would give {1, 2}. The
    // leave call passes a different lambda, so the removal has to go by the number.
    manager->ObjectiveButtonAction(
        true, [&] { ran.push_back(1); }, 101);
    EXPECT_TRUE(buttonObject.ActiveSelf());
    manager->ObjectiveButtonAction(
        false, [&] { ran.push_back(1); }, 101);
    EXPECT_FALSE(buttonObject.ActiveSelf());
    manager->ObjectiveButtonAction(
        true, [&] { ran.push_back(2); }, 202);
    button.Click();
    EXPECT_EQ(ran, (std::vector<int>{2}));
}

TEST_F(MatchScene, WithoutAnAdManagerTheLootBoxOffersNoVideo)
{
    Build(nullptr);
    content::BuildLootBoxScreen(world);
    Step();
    // Raises the open-box event directly, since there is no box here for a player to stand at.
    LootBoxScreen::OpenBoxButton(world).Invoke();
    EXPECT_TRUE(world.Find("pnl_NoVideo") != nullptr);
    EXPECT_FALSE(world.Find("pnl_WatchVideo") != nullptr);
    ASSERT_TRUE(world.Find("btn_OK")->GetComponent<Button>()->Click());
    EXPECT_FALSE(world.Find("pnl_NoVideo") != nullptr);
    manager->gameObject().SetActive(false);
    LootBoxScreen::OpenBoxButton(world).Invoke();
    EXPECT_FALSE(world.Find("pnl_NoVideo") != nullptr) << "a disabled manager does not listen";
}

// The manager with only its zone set up, landed on the first frame: the zone volume (y scale 7), the countdown
// text, and the stages under test. Records what the stages show: every countdown text with its game time, and
// every frame at which the zone's size changed.
class ZoneStages : public test::WorldFixture {
  protected:
    struct Shown {
        double at;
        std::string value;
    };
    // A run of frames, one after another, at each of which the zone got smaller.
    struct Shrink {
        double start;
        double end;
        float size;
    };

    // Starts the zone at the width of 1 and switched off, so the size and activity seen afterwards
    // come from the landing. The landing time is taken just before the stages start, and the
    // recorded times count from it.
    void Land(std::vector<DeadArea> stages)
    {
        world.Prefs().SetString("GameMode", "Battle Royale Mode");
        manager = &world.CreateGameObject("GameManager").AddComponent<myGameManager>();
        zone = &world.CreateGameObject("DangerZone");
        zone->transform().SetLocalScale({1.0f, 7.0f, 1.0f});
        zone->SetActive(false);
        manager->dangerZone = *zone;
        manager->WaitTimeText = world.CreateGameObject("WaitTimeText").AddComponent<Text>();
        manager->DeadAreas = std::move(stages);
        Step();
        landing = Now();
        manager->startSafezoneFirstTime();
    }

    void Run(double seconds)
    {
        // Rounded, not cut off, so a quotient just under a whole number does not lose a frame; 130
        // s at 60 frames a second is 7800 frames.
        auto frames = static_cast<long long>(std::llround(seconds / static_cast<double>(frameSeconds)));
        for (long long i = 0; i < frames; ++i) {
            float before = zone->transform().LocalScale().x;
            Step();
            glm::vec3 scale = zone->transform().LocalScale();
            EXPECT_EQ(scale.x, scale.z);
            EXPECT_EQ(scale.y, 7.0f) << "the height is never changed";
            if (scale.x == before) {
                continue;
            }
            double at = Now() - landing;
            // Changes on neighbouring frames are one frame apart and extend the current run; a gap
            // of two frames or more is over the 1.5 limit and opens a new one.
            if (shrinks.empty() || at - shrinks.back().end > 1.5 * static_cast<double>(frameSeconds)) {
                shrinks.push_back(Shrink{at, at, scale.x});
            }
            shrinks.back().end = at;
            shrinks.back().size = scale.x;
        }
    }

    // The countdown texts so far, timed from the landing.
    std::vector<Shown> Countdown()
    {
        std::vector<Shown> out;
        const std::string key = "\"value\":\"";
        for (const std::string& line : Events("text")) {
            if (line.find("\"obj\":\"WaitTimeText\"") == std::string::npos) {
                continue;
            }
            // The text runs from just after the key to the next quote. The time is the number from
            // character 5 of the line up to its first comma.
            std::size_t at = line.find(key) + key.size();
            out.push_back(Shown{std::stod(line.substr(5, line.find(',') - 5)) - landing,
                                line.substr(at, line.find('"', at) - at)});
        }
        return out;
    }

    // What a wait that began at from shows: 14, 13, ... one second apart, one text per whole second of waitTime.
    static void ExpectCountdown(std::vector<Shown>& into, double from, int waitTime)
    {
        for (int k = 1; k <= waitTime; ++k) {
            // The numbers start at 14 whatever the wait is: a wait of 5 shows 14 to 10, a wait of
            // 10 shows 14 to 5.
            into.push_back(Shown{from + k, std::to_string(15 - k)});
        }
    }

    static void CompareCountdown(const std::vector<Shown>& actual, const std::vector<Shown>& expected)
    {
        // Stops this helper when the lengths differ, so the loop cannot index past the end of
        // expected.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "text " << i << " \"" << expected[i].value << "\"");
            EXPECT_EQ(actual[i].value, expected[i].value);
            // One millisecond is much less than a frame, so a text shown a single frame early or
            // late fails.
            EXPECT_NEAR(actual[i].at, expected[i].at, 1e-3);
        }
    }

    // The stages alternate between these two sequences, waiting and shrinking; with neither
    // running, the zone is finished.
    bool ZoneSequencesRunning() const
    {
        return manager->IsSequenceRunning(&myGameManager::WaitForNextArea) ||
               manager->IsSequenceRunning(&myGameManager::reducePlayArea);
    }

    double Frame() const { return static_cast<double>(frameSeconds); }

    myGameManager* manager = nullptr;
    GameObject* zone = nullptr;
    double landing = 0.0;
    std::vector<Shrink> shrinks;
};

TEST_F(ZoneStages, ThreeStagesCountDownShrinkToJustUnderEachRadiusAndThenStay)
{
    Land({DeadArea{15.0f, 100.0f, 0.0f}, DeadArea{15.0f, 60.0f, 2.0f}, DeadArea{10.0f, 20.0f, 2.0f}});
    EXPECT_TRUE(zone->ActiveSelf());
    EXPECT_EQ(zone->transform().LocalScale(), glm::vec3(100.0f, 7.0f, 100.0f)) << "stage 0's size at landing";
    // The stages take about 16 + 20 + 16 + 20 + 11 = 83 s, so the rest of the 130 s shows that
    // nothing more happens.
    Run(130.0);

    // At 2 a second the frame's step is 1/30: each shrink ends less than that under its radius.
    const float step = 2.0f * frameSeconds;
    ASSERT_EQ(shrinks.size(), 2u);
    EXPECT_NEAR(shrinks[0].start, 16.0, 1e-3) << "the 15 s wait lasts 16 s";
    // From 100 to under 60 at 1/30 a frame takes about 1200 frames, which is 20 s; the tolerance
    // allows for rounding in the repeated subtraction.
    EXPECT_NEAR(shrinks[0].end - shrinks[0].start, 20.0, 2.5 * Frame());
    EXPECT_LT(shrinks[0].size, 60.0f);
    EXPECT_GE(shrinks[0].size, 60.0f - step);
    // The frame after the last step sees the size under the radius and starts the next wait.
    double secondWait = shrinks[0].end + Frame();
    EXPECT_NEAR(shrinks[1].start, secondWait + 16.0, 1e-3);
    EXPECT_LT(shrinks[1].size, 20.0f);
    EXPECT_GE(shrinks[1].size, 20.0f - step);
    double thirdWait = shrinks[1].end + Frame();

    std::vector<Shown> expected;
    ExpectCountdown(expected, 0.0, 15);
    ExpectCountdown(expected, secondWait, 15);
    ExpectCountdown(expected, thirdWait, 10);
    CompareCountdown(Countdown(), expected);
    EXPECT_EQ(manager->WaitTimeText->GetText(), "5") << "the last number stays";
    // One past the last stage index, 2.
    EXPECT_EQ(manager->currentArea, 3);
    EXPECT_FALSE(ZoneSequencesRunning()) << "the zone stays for the rest of the match";
}

// Stages whose shrinks end at once or never, and a single stage, all with waits of 5 s: the first wait
// shows 14 ... 10 and is over after 6 s.
struct ZoneEdge {
    const char* name;
    std::vector<DeadArea> stages;
    // When the second wait begins, from the landing; negative when there is none.
    double secondWait;
    float size;
    // The stage index reached after the run.
    int currentArea;
    // Whether the shrink sequence is still running after the run.
    bool shrinking;
};

// GoogleTest calls this to print a parameter; without it, a failure would show the struct's raw
// bytes.
void PrintTo(const ZoneEdge& edge, std::ostream* os)
{
    *os << edge.name;
}

class ZoneStageEdges : public ZoneStages, public ::testing::WithParamInterface<ZoneEdge> {};

TEST_P(ZoneStageEdges, EndAsTheStagesSay)
{
    const ZoneEdge& c = GetParam();
    Land(c.stages);
    // Two waits of 6 s fit well within a minute, so a shrink still running at the end is one that
    // does not finish.
    Run(60.0);
    std::vector<Shown> expected;
    ExpectCountdown(expected, 0.0, 5);
    if (c.secondWait >= 0.0) {
        ExpectCountdown(expected, c.secondWait, 5);
    }
    CompareCountdown(Countdown(), expected);
    EXPECT_FLOAT_EQ(zone->transform().LocalScale().x, c.size);
    EXPECT_EQ(manager->currentArea, c.currentArea);
    EXPECT_EQ(manager->IsSequenceRunning(&myGameManager::reducePlayArea), c.shrinking);
    EXPECT_FALSE(manager->IsSequenceRunning(&myGameManager::WaitForNextArea));
    // Only the case with the radius at the size changes the zone, by one step; in the others the
    // list is empty and the loop checks nothing.
    for (const Shrink& s : shrinks) {
        EXPECT_NEAR(s.start, 6.0, 1e-3) << "the only shrink starts after the 6 s wait";
    }
}

// The case table is built outside the fixture, so the frame length is written out here. It has to
// match the fixture's frame, because the expected second wait and size depend on it.
constexpr double kFrameSeconds = 1.0 / 60.0;

// A radius of 80 is already above the size of 50, so no step is taken and the second wait starts
// at 6 s. A radius of 50 needs one step, to 50 - 2/60, and starts it a frame later. At speed 0 the
// size stays at 50 and never gets under 20, so the shrink keeps running and no second wait comes.
INSTANTIATE_TEST_SUITE_P(
    Shrinks, ZoneStageEdges,
    ::testing::Values(
        // Above the size: the first frame of the shrink already finds it under the radius.
        ZoneEdge{"RadiusAboveTheSize", {{5, 50, 0}, {5, 80, 2}}, 6.0, 50.0f, 2, false},
        // At the size: the size is not yet under the radius, so one step is taken and the next frame ends it.
        ZoneEdge{"RadiusAtTheSize", {{5, 50, 0}, {5, 50, 2}}, 6.0 + kFrameSeconds, 50.0f - 2.0f / 60.0f, 2, false},
        ZoneEdge{"SpeedZeroNeverEnds", {{5, 50, 0}, {5, 20, 0}}, -1.0, 50.0f, 1, true},
        ZoneEdge{"OneStageNeverShrinks", {{5, 50, 0}}, -1.0, 50.0f, 1, false}),
    [](const ::testing::TestParamInfo<ZoneEdge>& edge) { return std::string(edge.param.name); });

} // namespace
} // namespace dz
