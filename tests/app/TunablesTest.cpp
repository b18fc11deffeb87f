/*
 * Checks that each tunable in the content list acts on the built game and that bad settings are
 * refused. Readers maps a tunable's name to a function that digs the matching field out of a
 * world; BuiltWith runs a very short simulation with given sets and applies those functions from
 * its atEnd hook. The first test sends off-default values through that path and then looks for the
 * defaults in an unset battle royale. The others run the program as a child process to see its
 * refusals, and compare whole timelines of repeated runs.
 */
#include "content/Tunables.hpp"
#include "app/Batch.hpp"
#include "app/Simulate.hpp"
#include "app/Sweep.hpp"
#include "content/LevelParts.hpp"
#include "content/LootBoxParts.hpp"
#include "match/AreaDetection.hpp"
#include "match/EnemySpawner.hpp"
#include "match/EnemySpawnerForBattleRoyale.hpp"
#include "match/LootBoxController.hpp"
#include "match/SpawnersForPickups.hpp"
#include "match/myGameManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/json/JsonValue.hpp"
#include "platform/kit/CombatKit.hpp"
#include "platform/kit/EnemyAgent.hpp"
#include "platform/kit/EnemyAttack.hpp"
#include "platform/kit/EnemyDamage.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/kit/Pickup.hpp"
#include "platform/kit/Weapon.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "shared/names/Campaign.hpp"
#include "support/ChildProcess.hpp"
#include "support/TempDir.hpp"

#include <cmath>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace dz::app {
namespace {

using content::TunableSet;
using Reader = std::function<double(World&)>;

// A value in the tunable's range and off its default, exact as a float: what a designer might set.
double OffDefault(const content::Tunable& row)
{
    // Takes a point 37% up the range and rounds it to a quarter, which a float holds exactly. A
    // range of 1 to 100 gives 37.63, rounded to 37.75, and then 38 if the tunable is whole.
    double value = std::round((row.min + (row.max - row.min) * 0.37) * 4.0) / 4.0;
    if (row.whole) {
        value = std::round(value);
    }
    // A value equal to the default would prove nothing, as the field would hold it without any
    // set. One end of the range is taken instead, the lower unless that is the default itself.
    if (value == row.value) {
        value = row.min == row.value ? row.max : row.min;
    }
    return value;
}

FirstPersonPlayer& Player(World& world)
{
    // The kit and its player must exist by now, so this is for a world whose level has been built.
    return *CombatKit::Of(world).player;
}

GameObject& Spawned(World& world, const Prefab& prefab)
{
    // Some values show on the components of an object made from a prefab, so one is put at the
    // origin to be read. Each call leaves another object in the world, which does no harm to a run
    // that is being read at its end.
    return world.Instantiate(prefab, {0, 0, 0}, {1, 0, 0, 0});
}

// Where each tunable lands in the built level: the component and field it sets.
std::map<std::string, Reader> Readers()
{
    // The lambdas below capture helpers and indexes by value, because the map outlives this
    // function and its locals.
    std::map<std::string, Reader> readers;
    // The names stand in slot order, and kWeaponSlots must not exceed their number, since the loop
    // indexes this array with it.
    const char* weapons[] = {"pistol", "rifle", "shotgun", "grenade"};
    for (int slot = 0; slot < content::kWeaponSlots; ++slot) {
        std::string key = std::string("weapon.") + weapons[slot] + ".";
        auto weapon = [slot](World& w) -> Weapon& { return *Player(w).weapons[static_cast<std::size_t>(slot)]; };
        readers[key + "damage"] = [weapon](World& w) { return weapon(w).damage; };
        readers[key + "fire_interval"] = [weapon](World& w) { return weapon(w).fireInterval; };
        readers[key + "magazine"] = [weapon](World& w) { return weapon(w).magazineSize; };
        readers[key + "reserve"] = [weapon](World& w) { return weapon(w).spareAmmo; };
    }
    for (auto entry : {std::pair{"soldier", &content::SoldierTemplate}, std::pair{"dog", &content::DogTemplate}}) {
        // A copy, not a structured binding: Clang 14 cannot capture those.
        auto make = entry.second;
        std::string key = std::string("enemy.") + entry.first + ".";
        // The template function is called on the world anew for each reading, so what is read is
        // what the template sets, with no spawner's changes on top.
        auto enemy = [make](World& w) -> GameObject& { return make(w); };
        readers[key + "speed"] = [enemy](World& w) { return enemy(w).GetComponent<NavMeshAgent>()->speed; };
        readers[key + "sight_range"] = [enemy](World& w) { return enemy(w).GetComponent<EnemyAgent>()->listenRange; };
        readers[key + "attack_range"] = [enemy](World& w) { return enemy(w).GetComponent<EnemyAgent>()->attackRange; };
        readers[key + "accuracy"] = [enemy](World& w) { return enemy(w).GetComponent<EnemyAttack>()->accuracy; };
        readers[key + "attack_interval"] = [enemy](World& w) {
            return enemy(w).GetComponent<EnemyAttack>()->attackInterval;
        };
    }
    readers["player.health"] = [](World& w) { return Player(w).hitPoints; };
    readers["zone.damage"] = [](World& w) { return Player(w).GetComponent<AreaDetection>()->zoneDamage; };
    auto spawner = [](World& w) -> EnemySpawnerForBattleRoyale& {
        return *myGameManager::Instance(w)->battleRoyaleSpawner;
    };
    // The spawner's own copy, prepared for the battle royale as every enemy it puts on the map.
    auto spawnedEnemy = [spawner](World& w) -> GameObject& {
        EnemySpawnerForBattleRoyale& s = spawner(w);
        // Takes the first enemy kind and the first spawn point, so neither list may be empty.
        // Every reading puts one more enemy on the map.
        return s.InstanitateEnemy(s.enemy.front(), *s.points.front());
    };
    // Hit points and damage are read off a spawned enemy, not the template as speed and accuracy
    // are, because the spawner prepares them for the battle royale.
    readers["enemy.hit_points"] = [spawnedEnemy](World& w) {
        return spawnedEnemy(w).GetComponent<EnemyDamage>()->hitPoints;
    };
    readers["enemy.damage"] = [spawnedEnemy](World& w) { return spawnedEnemy(w).GetComponent<EnemyAttack>()->damage; };
    readers["spawner.min_pause"] = [spawner](World& w) { return spawner(w).minTime; };
    readers["spawner.max_pause"] = [spawner](World& w) { return spawner(w).maxTime; };
    for (std::size_t i = 0; i < 7; ++i) {
        // Names count from 1 and DeadAreas from 0: zone.stage2.wait reads DeadAreas.at(1).
        std::string key = "zone.stage" + std::to_string(i + 1) + ".";
        // at() throws if the level has fewer stages than the seven named here, where plain
        // indexing would read past the end.
        auto stage = [i](World& w) -> const DeadArea& { return myGameManager::Instance(w)->DeadAreas.at(i); };
        readers[key + "wait"] = [stage](World& w) { return stage(w).WaitTime; };
        readers[key + "size"] = [stage](World& w) { return stage(w).Radius; };
        readers[key + "shrink"] = [stage](World& w) { return stage(w).speedForReducingAreas; };
    }
    auto pickups = [](World& w, const char* name) -> SpawnersForPickups& {
        // The spawner is looked up by its object's name, and a missing object or component would
        // be dereferenced as null, so the names passed in must match the scene's.
        return *w.Find(name, true)->GetComponent<SpawnersForPickups>();
    };
    readers["pickups.weapon.pause"] = [pickups](World& w) { return pickups(w, "WeaponSpawner").spawnTime; };
    readers["pickups.ammo.pause"] = [pickups](World& w) { return pickups(w, "AmmoSpawner").spawnTime; };
    readers["pickups.health.pause"] = [pickups](World& w) { return pickups(w, "HealthSpawner").spawnTime; };
    for (std::size_t i = 0; i < 5; ++i) {
        // The same shift as for the zones: pickups.ammo3.amount is the amount on the object made
        // from pickups.at(2).
        readers["pickups.ammo" + std::to_string(i + 1) + ".amount"] = [pickups, i](World& w) {
            return Spawned(w, pickups(w, "AmmoSpawner").pickups.at(i)).GetComponent<Pickup>()->amount;
        };
    }
    for (std::size_t i = 0; i < 4; ++i) {
        readers["pickups.health" + std::to_string(i + 1) + ".amount"] = [pickups, i](World& w) {
            return Spawned(w, pickups(w, "HealthSpawner").pickups.at(i)).GetComponent<Pickup>()->amount;
        };
    }
    // Goes through the loot box kinds to the first one that gives this gift, builds its box and
    // returns the gifts by value. If no kind gives it, the result is an empty GameGifts, and the
    // comparison with the set value then has to catch it.
    auto box = [](World& w, GiftType type) -> GameGifts {
        for (const content::LootBoxSpec& kind : content::LootBoxKinds()) {
            if (kind.gift == type) {
                return Spawned(w, content::LootBoxTemplate(kind)).GetComponent<LootBoxController>()->gifts;
            }
        }
        return {};
    };
    // digitalCurrency, grenade, health and ammo are separate parts of GameGifts, so each reader
    // asks for the box of its own gift type before looking at that part.
    readers["lootbox.money.min"] = [box](World& w) {
        return box(w, GiftType::DigitalCurrency).digitalCurrency.min_CurrenyLimit;
    };
    readers["lootbox.money.max"] = [box](World& w) {
        return box(w, GiftType::DigitalCurrency).digitalCurrency.max_CurrencyLimit;
    };
    readers["lootbox.grenades.min"] = [box](World& w) {
        return box(w, GiftType::GameGrenade).grenade.min_GrenadeLimit;
    };
    readers["lootbox.grenades.max"] = [box](World& w) {
        return box(w, GiftType::GameGrenade).grenade.max_GrenadeLimit;
    };
    readers["lootbox.health.min"] = [box](World& w) { return box(w, GiftType::Health).health.min_LimitHealth; };
    readers["lootbox.health.max"] = [box](World& w) { return box(w, GiftType::Health).health.max_LimitHealth; };
    readers["lootbox.ammo.min"] = [box](World& w) { return box(w, GiftType::Ammo).ammo.min_LimitAmmo; };
    readers["lootbox.ammo.max"] = [box](World& w) { return box(w, GiftType::Ammo).ammo.max_LimitAmmo; };
    // The first and second objectives' guards: the first's strength, and the step to the next.
    auto guard = [](World& w, int objective) -> EnemySpawner& {
        // The objective's number completes the group's name, and the first spawner under that
        // group stands for all its guards.
        return *w.Find(std::string(names::campaign::kEnemyGroup) + std::to_string(objective), true)
                    ->FindChild(std::string(names::campaign::kEnemySpawnerPrefix) + "1")
                    ->GetComponent<EnemySpawner>();
    };
    readers["campaign.guard.hit_points"] = [guard](World& w) { return guard(w, 1).hitPoints; };
    // A step is held in no field of its own, so it shows as the difference between the second
    // objective's guard and the first's.
    readers["campaign.guard.hit_points_step"] = [guard](World& w) {
        return guard(w, 2).hitPoints - guard(w, 1).hitPoints;
    };
    readers["campaign.guard.damage"] = [guard](World& w) { return guard(w, 1).damage; };
    readers["campaign.guard.damage_step"] = [guard](World& w) { return guard(w, 2).damage - guard(w, 1).damage; };
    return readers;
}

// Builds the level's scene with the sets and reads every reader's field off it.
std::map<std::string, double> BuiltWith(const std::string& scene, const std::vector<TunableSet>& sets,
                                        const std::map<std::string, Reader>& readers)
{
    SimulateOptions sim;
    sim.start = scene;
    // Just long enough for the scene to be built and reach its end hook, with hardly any play in
    // which a field could move from its starting value.
    sim.seconds = 0.1;
    sim.sets = sets;
    std::map<std::string, double> read;
    // Capturing by reference is sound because the hook runs inside the RunSimulate call below,
    // while these locals are alive.
    sim.atEnd = [&](World& world) {
        for (const TunableSet& set : sets) {
            // Only the names in the sets are read, since the other level's readers would look for
            // objects this scene lacks. at() throws for a name without a reader.
            read[set.name] = readers.at(set.name)(world);
        }
    };
    std::ostringstream out;
    std::ostringstream errors;
    // EXPECT rather than ASSERT, which needs a function returning void.
    EXPECT_EQ(RunSimulate(sim, out, errors), kExitOk) << errors.str();
    return read;
}

TEST(TunablesTest, EveryTunableListedReachesTheFieldItNames)
{
    std::map<std::string, Reader> readers = Readers();
    std::vector<TunableSet> battleRoyale;
    std::vector<TunableSet> campaign;
    std::vector<TunableSet> defaults;
    for (const content::Tunable& row : content::Tunables()) {
        // A tunable added to the list without a reader fails here by name, so the list cannot grow
        // past what this test covers.
        ASSERT_TRUE(readers.count(row.name)) << "no reader for " << row.name;
        // The default has to lie within its own range, and OffDefault also counts on min and max
        // being in order.
        ASSERT_LE(row.min, row.value) << row.name;
        ASSERT_LE(row.value, row.max) << row.name;
        (row.battleRoyale ? battleRoyale : campaign).push_back({row.name, OffDefault(row)});
        // The last run below builds only the battle royale, so only its rows are kept for the
        // check of defaults.
        if (row.battleRoyale) {
            defaults.push_back({row.name, row.value});
        }
    }
    // An empty string means the sets are accepted. Checking first tells a value refused by the
    // rules from one that is accepted but lost on its way to a field. The minima and maxima are
    // checked together here too, such as the spawner's pauses.
    ASSERT_EQ(content::CheckTunableSets(battleRoyale, "battle-royale"), "");
    ASSERT_EQ(content::CheckTunableSets(campaign, "campaign"), "");
    for (auto& [scene, sets] : {std::pair{"BattleRoyale", battleRoyale}, std::pair{"Campaign", campaign}}) {
        std::map<std::string, double> read = BuiltWith(scene, sets, readers);
        for (const TunableSet& set : sets) {
            // The fields may be floats, so the tolerance grows with the value: 0.037 at 370, and
            // 0.0001 for values up to 1.
            EXPECT_NEAR(read[set.name], set.value, 1e-4 * std::max(1.0, std::fabs(set.value))) << set.name;
        }
    }
    // Unset, each field holds the default the list shows: the list is of the tables the level is built from.
    std::vector<TunableSet> none;
    SimulateOptions sim;
    sim.start = "BattleRoyale";
    sim.seconds = 0.1;
    sim.atEnd = [&](World& world) {
        for (const TunableSet& row : defaults) {
            // Reads through the same functions as above, so a reader that looks at the wrong field
            // would have to hold both the set value and the default to pass.
            EXPECT_NEAR(readers.at(row.name)(world), row.value, 1e-4 * std::max(1.0, row.value)) << row.name;
        }
    };
    std::ostringstream out;
    std::ostringstream errors;
    EXPECT_EQ(RunSimulate(sim, out, errors), kExitOk) << errors.str();
}

// Goes through the real command line, because the exit code and the split between the two output
// streams belong to the behaviour being tested.
TEST(TunablesTest, ABadNameValueOrRangeExitsTwoNamingIt)
{
    test::TempDir dir;
    struct Case {
        std::vector<std::string> args;
        // A part of the error text, not the whole, so the wording around it may change.
        std::string says;
    };
    // The cases cover a name, a missing value, text, ranges, whole numbers, repeats, the wrong
    // level and clashing pairs. A minimum is also held against a maximum nobody set: 20 is refused
    // against the default 14. In a sweep one bad value is enough, as in 1,30 where the 1 alone
    // would pass. nan deserves its own case because it compares false with both ends of a range.
    const Case cases[] = {
        {{"simulate", "--set", "enemy.damag=9"}, "no tunable is named \"enemy.damag\""},
        {{"simulate", "--set", "enemy.damage"}, "NAME=VALUE"},
        {{"simulate", "--set", "enemy.damage=nine"}, "enemy.damage: \"nine\" is not a number"},
        {{"simulate", "--set", "enemy.damage=nan"}, "enemy.damage: \"nan\" is not a number"},
        {{"simulate", "--set", "enemy.damage=-1"}, "enemy.damage: -1 is out of its range, 0 to 1000"},
        {{"simulate", "--set", "weapon.rifle.magazine=2.5"}, "weapon.rifle.magazine: 2.5 is not a whole number"},
        {{"simulate", "--set", "zone.stage2.wait=20"}, "zone.stage2.wait: 20 is out of its range"},
        {{"simulate", "--set", "enemy.damage=9", "--set", "enemy.damage=8"}, "enemy.damage is given twice"},
        {{"simulate", "--level", "campaign", "--set", "enemy.damage=9"}, "does not act on the campaign level"},
        {{"simulate", "--set", "spawner.min_pause=20"}, "spawner.min_pause (20) is above spawner.max_pause (14)"},
        {{"batch", "--matches", "1", "--set", "enemy.damage=x"}, "enemy.damage: \"x\" is not a number"},
        {{"batch", "--matches", "1", "--sweep", "enemy.damage=7,x"}, "enemy.damage: \"x\" is not a number"},
        {{"batch", "--matches", "1", "--sweep", "enemy.damage=7,7"}, "7 is given twice"},
        {{"batch", "--matches", "1", "--sweep", "nope=1,2"}, "no tunable is named \"nope\""},
        {{"batch", "--matches", "1", "--set", "enemy.damage=1", "--sweep", "enemy.damage=7,8"}, "given twice"},
        {{"batch", "--matches", "1", "--sweep", "spawner.min_pause=1,30"}, "spawner.min_pause (30) is above"},
        {{"play", "--offscreen", "--set", "player.health=0"}, "player.health: 0 is out of its range, 1 to 100"},
    };
    for (const Case& c : cases) {
        test::ProgramOutcome run = test::RunProgram(c.args, dir.Path());
        std::string joined;
        for (const std::string& a : c.args) {
            joined += a + " ";
        }
        // Exit code 2 is the answer to a bad command line, and the arguments are printed to tell
        // which case failed.
        EXPECT_EQ(run.code, 2) << joined << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << joined << "\n" << run.err;
        // Nothing may reach standard output on a refusal, so that a caller piping the results gets
        // no partial ones.
        EXPECT_EQ(run.out, "") << joined;
    }
}

TEST(TunablesTest, TheSameSeedAndSetsGiveTheSameTimelineHeadedByTheSets)
{
    // Returns the whole timeline as text, so that two runs can be compared byte for byte.
    auto play = [](const std::vector<TunableSet>& sets) {
        SimulateOptions sim;
        sim.seed = 3;
        sim.seconds = 90.0;
        sim.autoplay = true;
        sim.sets = sets;
        std::ostringstream out;
        std::ostringstream errors;
        EXPECT_EQ(RunSimulate(sim, out, errors), kExitOk) << errors.str();
        return out.str();
    };
    std::vector<TunableSet> sets = {{"weapon.rifle.damage", 35}, {"enemy.speed", 0}};
    // The second entry gets its name here, before the first run, so both runs see the rifle's
    // damage and the soldiers' speed.
    sets[1].name = "enemy.soldier.speed";
    std::string first = play(sets);
    // A run must depend on nothing but its seed and sets; state carried over from the first run in
    // this process would show as a difference.
    EXPECT_EQ(first, play(sets));
    // The header keeps the order in which the sets were given: the weapon stands before the enemy,
    // which sorting by name would swap.
    EXPECT_EQ(
        first.substr(0, first.find('\n')),
        R"({"t":0.0000,"rt":0.0000,"f":0,"ev":"sets","values":{"weapon.rifle.damage":35,"enemy.soldier.speed":0}})");
    // Without sets there is no such line, so that every earlier timeline stays as it was.
    std::string plain = play({});
    EXPECT_EQ(plain.find("\"ev\":\"sets\""), std::string::npos);
    EXPECT_NE(first.substr(first.find('\n')), plain.substr(plain.find('\n')));
}

} // namespace
} // namespace dz::app
