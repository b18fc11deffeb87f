/*
 * Checks the game's settings object and its static helpers for reading and writing stored values.
 * One group of tests wakes the component in a world and looks at what it leaves behind: a single
 * instance that outlives scene loads, and default values in the preference store. The other group
 * calls the helpers directly with just a world, without creating the component. Persistence is
 * tested by running two worlds one after the other on the same data folder.
 */
#include "match/GameConfiguration.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "support/TempDir.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace dz {
namespace {

class GameConfigurationTest : public test::WorldFixture {
  protected:
    // Runs one frame after adding the component, so its start-up work is finished before the
    // caller looks at the instance or the stored values.
    GameConfiguration& Wake(World& w)
    {
        auto& config = w.CreateGameObject("GameConfiguration").AddComponent<GameConfiguration>();
        w.Tick(kFrame);
        return config;
    }
};

TEST_F(GameConfigurationTest, ASecondInstanceDestroysItselfAndTheFirstStaysAcrossSceneLoads)
{
    Ref<GameConfiguration> first(Wake(world));
    GameObject& secondObject = world.CreateGameObject("GameConfiguration2");
    secondObject.AddComponent<GameConfiguration>();
    // A Ref turns false once its object is destroyed, so it can be tested after the Step, where
    // the plain reference could not be used.
    Ref<GameObject> second(secondObject);
    Step();
    EXPECT_FALSE(second) << "the second object is destroyed";
    EXPECT_EQ(GameConfiguration::instance(world), first);

    world.Scenes().AddScene("Empty", nullptr);
    world.Scenes().LoadScene("Empty");
    Step(2);
    ASSERT_TRUE(first) << "kept across scene loads";
    EXPECT_EQ(GameConfiguration::instance(world), first);
}

TEST_F(GameConfigurationTest, FirstRunWritesTheDefaultsAndALaterRunKeepsThePlayersValues)
{
    test::TempDir folder;
    WorldOptions options = WorldOptions::Quiet();
    options.dataFolder = folder.Path();
    {
        // This world is closed at the end of the block, before the next one opens the same folder.
        // Whatever the later world reads must therefore have come from storage.
        World first(options);
        Wake(first);
        PreferenceStore& prefs = first.Prefs();
        EXPECT_EQ(prefs.GetInt("default"), 1);
        // The fallback of -1 tells a stored 0 from a missing key, which would otherwise read the
        // same.
        EXPECT_EQ(prefs.GetInt("playerWeapon", -1), 0);
        EXPECT_EQ(prefs.GetInt("Grenades"), 5);
        EXPECT_EQ(prefs.GetInt("music", -1), 0);
        EXPECT_EQ(prefs.GetInt("sound", -1), 0);
        EXPECT_EQ(prefs.GetInt("Dollars"), 300);
        EXPECT_EQ(prefs.GetString("weaponType"), "SideArms");
        EXPECT_EQ(prefs.GetString("isManualShoot"), "YES");
        EXPECT_EQ(prefs.GetInt("selectedLevel"), 1);
        // What the player changes afterwards.
        prefs.SetInt("Dollars", 1234);
        prefs.SetInt("Grenades", 0);
        prefs.SetInt("sound", 1);
        prefs.SetString("weaponType", "Rifles");
        prefs.SetInt("selectedLevel", 4);
        prefs.SetString("isManualShoot", "NO");
    }
    World later(options);
    Wake(later);
    PreferenceStore& prefs = later.Prefs();
    EXPECT_EQ(prefs.GetInt("Dollars"), 1234);
    // A stored 0 is a real value: a player who has used up the grenades must not get the default 5
    // back at the next start.
    EXPECT_EQ(prefs.GetInt("Grenades", -1), 0);
    EXPECT_EQ(prefs.GetInt("sound"), 1);
    EXPECT_EQ(prefs.GetString("weaponType"), "Rifles");
    EXPECT_EQ(prefs.GetInt("selectedLevel"), 1) << "written at every start";
    EXPECT_EQ(prefs.GetString("isManualShoot"), "YES") << "written at every start";
}

TEST_F(GameConfigurationTest, AddingToAValueNeverStoresANegativeNumberNorWrapsRound)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        std::optional<int> stored;
        int add;
        int expected;
    };
    // Sums are held between 0 and the largest int. -40 + 5 = -35 is stored as 0, and kMax - 1 +
    // 100 as kMax. The last row adds -1 to the smallest int, which would wrap round to a large
    // positive number in plain int arithmetic. An absent key counts as 0, so adding 75 stores 75.
    const Case cases[] = {
        {std::nullopt, 75, 75},
        {std::nullopt, -5, 0},
        {10, -3, 7},
        {10, -10, 0},
        {10, -11, 0},
        {-40, 5, 0},
        {3, 0, 3},
        {kMax - 1, 100, kMax},
        {kMax, 1, kMax},
        {std::numeric_limits<int>::min(), -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.stored ? std::to_string(*c.stored) : "absent") << " + " << c.add);
        // Clears the previous row's result, so that the absent rows really start without a key.
        world.Prefs().DeleteKey("Coins");
        if (c.stored) {
            world.Prefs().SetInt("Coins", *c.stored);
        }
        GameConfiguration::SetVariableIntegerGameKeyValue(world, "Coins", c.add);
        // The fallback of -999 matches no expected value, so a sum that was not stored at all
        // cannot pass for 0.
        EXPECT_EQ(world.Prefs().GetInt("Coins", -999), c.expected);
    }
}

TEST_F(GameConfigurationTest, StringsReadNullWhenAbsentAndTheButtonClickFollowsTheSoundSetting)
{
    EXPECT_EQ(GameConfiguration::GetStringGameKeyValue(world, "nothing"), "null");
    GameConfiguration::SetStringGameKeyValue(world, "name", "Ann");
    EXPECT_EQ(GameConfiguration::GetStringGameKeyValue(world, "name"), "Ann");

    // PlayButtonSound is given nothing but the world, so it has to find this source by itself.
    auto& click = world.CreateGameObject("ButtonClick").AddComponent<AudioSource>();
    Step();
    GameConfiguration::PlayButtonSound(world);
    EXPECT_EQ(click.PlayCount(), 1) << "sound 0 (absent) is on";
    // The setting runs opposite to what its name suggests: 0 or absent means on, 1 means off.
    GameConfiguration::SetIntegerGameKeyValue(world, GameConfiguration::gameSoundKey, 1);
    GameConfiguration::PlayButtonSound(world);
    EXPECT_EQ(click.PlayCount(), 1) << "sound 1 is off";
}

} // namespace
} // namespace dz
