/*
 * Follows a game's request to load a scene, from the preference keys that carry it, through the
 * loading screen, to the scene that ends up active. The fixture registers a loading screen, a menu
 * and a level; a test writes the keys, enters the loading screen and looks at where the player
 * stood when the level woke. That position tells a fresh level from one restored from a save slot.
 * Other tests cover the screen's picture, the row that writes the keys for a slot, and the saving
 * of a slot through callbacks the game supplies.
 */
#include "platform/kit/LoadingScreen.hpp"
#include "platform/kit/CombatKit.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/kit/LoadSlot.hpp"
#include "platform/kit/SaveGameSystem.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Image.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>

namespace dz {
namespace {

// Notes where the player stood when it woke, which is when level code first looks at it.
class WakePosition : public Component {
  public:
    // Starts at (-1, -1, -1), a place no test expects, so an Awake that did not run cannot pass
    // for a right position.
    glm::vec3 atAwake{-1.0f};
    void Awake() override { atAwake = transform().Position(); }
};

// The keys and scenes a game hands the kit; the kit knows none of its own.
LoadingHandoff Handoff()
{
    // In order: the key naming the scene to load, the key holding the slot, the scene to fall back
    // on, and the slot value that means a fresh start with nothing restored.
    return {"sceneToLoad", "slotLoaded_", "MainMenu", -1};
}

// Holds the scenes that the tests share. A scene is registered as a function that fills the world
// when the scene is loaded, so each load makes new objects.
class LoadingScreenTest : public test::WorldFixture {
  protected:
    void SetUp() override
    {
        auto& scenes = world.Scenes();
        scenes.AddScene("LoadingScreen", [](World& w) {
            GameObject& o = w.CreateGameObject("Loader");
            auto& loader = o.AddComponent<LoadingScreen>();
            loader.progressBar = o.AddComponent<Image>();
            loader.handoff = Handoff();
        });
        scenes.AddScene("MainMenu", [](World& w) { w.CreateGameObject("Menu"); });
        scenes.AddScene("Level", [](World& w) {
            GameObject& player = w.CreateGameObject("Player");
            // The level's own starting place. WakePosition reports (1, 2, 3) unless a slot was
            // restored over it first.
            player.transform().SetPosition({1, 2, 3});
            player.AddComponent<FirstPersonPlayer>();
            player.AddComponent<WakePosition>();
        });
    }
    // Goes through the loading screen and returns the scene that follows it. The keys must be
    // written before the call. The result of the wait is not checked here: if nothing follows
    // within 5 s, the caller's comparison fails on the name returned.
    std::string Enter()
    {
        world.Scenes().LoadScene("LoadingScreen");
        // The wait below accepts whatever scene is active other than the loading screen, so a
        // frame runs first; otherwise the scene left by an earlier Enter could be taken for the
        // answer.
        Step();
        AdvanceUntil(
            [&] {
                return world.Scenes().ActiveSceneName() != "LoadingScreen" && !world.Scenes().ActiveSceneName().empty();
            },
            5.0);
        return world.Scenes().ActiveSceneName();
    }
    PreferenceStore& prefs() { return world.Prefs(); }
};

TEST_F(LoadingScreenTest, EmptyOrAbsentOrUnknownSceneLoadsTheMainMenu)
{
    // The key has not been written yet, which is the absent case. The empty and unknown names
    // follow, and the unknown one must also be named in the log.
    EXPECT_EQ(Enter(), "MainMenu");
    prefs().SetString("sceneToLoad", "");
    EXPECT_EQ(Enter(), "MainMenu");
    prefs().SetString("sceneToLoad", "Atlantis");
    EXPECT_EQ(Enter(), "MainMenu");
    EXPECT_TRUE(GetLog().Contains("Loading screen: no scene named 'Atlantis', loading MainMenu"));
}

TEST_F(LoadingScreenTest, ThePictureIsTheFirstRecordForTheSceneElseTheScreensOwn)
{
    world.Scenes().AddScene("PicturedLoading", [](World& w) {
        auto& loader = w.CreateGameObject("Loader").AddComponent<LoadingScreen>();
        loader.handoff = Handoff();
        // Level has two records on purpose: the first must win. Bare, registered below, has none,
        // so it shows the picture the screen has without one being set here.
        loader.sceneImages = {{"Level", Sprite::Create("level_first")},
                              {"MainMenu", Sprite::Create("menu")},
                              {"Level", Sprite::Create("level_second")}};
        loader.loadingPicture = loader.gameObject().AddComponent<Image>();
    });
    world.Scenes().AddScene("Bare", [](World& w) { w.CreateGameObject("Nothing"); });
    struct Case {
        const char* sceneToLoad;
        const char* loads;
        const char* picture;
    };
    const Case cases[] = {
        {"Level", "Level", "level_first"},
        {"Bare", "Bare", "loading"},
        // The scene that is loaded decides, also when the key named none.
        {"Atlantis", "MainMenu", "menu"},
        {"", "MainMenu", "menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sceneToLoad);
        prefs().SetString("sceneToLoad", c.sceneToLoad);
        // The fresh-start value, written anew for each case, keeps slot restoring out of this
        // test; an absent key would mean slot 0.
        prefs().SetInt("slotLoaded_", -1);
        world.Scenes().LoadScene("PicturedLoading");
        // Two frames are enough for the screen to be up with its scene and picture chosen, and few
        // enough that it can still be found.
        Step(2);
        auto* loader = world.FindObjectOfType<LoadingScreen>();
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->SceneName(), c.loads);
        EXPECT_EQ(loader->Picture().Name(), c.picture);
        EXPECT_EQ(loader->loadingPicture->sprite, loader->Picture()) << "the screen shows it";
        // Lets the load finish, so the next case does not begin with this one still under way.
        ASSERT_TRUE(AdvanceUntil([&] { return world.Scenes().ActiveSceneName() == c.loads; }, 5.0));
    }
}

TEST_F(LoadingScreenTest, ReadsAndDeletesTheKeyThenLoadsTheLevelFresh)
{
    prefs().SetString("sceneToLoad", "Level");
    prefs().SetInt("slotLoaded_", -1);
    // A trap: slot 0 has a saved position, and if -1 were treated like an absent slot the player
    // would wake at x = 50.
    prefs().SetFloat(SaveGameSystem::PlacementKey(0, SaveGameSystem::Placement::PosX), 50.0f);
    EXPECT_EQ(Enter(), "Level");
    EXPECT_FALSE(prefs().HasKey("sceneToLoad"));
    // Events are still there to read once the level has taken over, so the last fill of the bar
    // can be checked after the load.
    auto fills = Events("fill");
    ASSERT_FALSE(fills.empty());
    EXPECT_NE(fills.back().find("\"value\":0.9"), std::string::npos) << "the bar showed the load's progress";
    auto* wake = world.FindObjectOfType<WakePosition>();
    ASSERT_NE(wake, nullptr);
    EXPECT_EQ(wake->atAwake, glm::vec3(1, 2, 3));
}

TEST_F(LoadingScreenTest, AnyOtherSlotIsRestoredBeforeTheLevelWakes)
{
    using P = SaveGameSystem::Placement;
    prefs().SetString("sceneToLoad", "Level");
    prefs().SetInt("slotLoaded_", 2);
    prefs().SetFloat(SaveGameSystem::PlacementKey(2, P::PosX), 10.0f);
    prefs().SetFloat(SaveGameSystem::PlacementKey(2, P::PosY), 0.5f);
    prefs().SetFloat(SaveGameSystem::PlacementKey(2, P::PosZ), -4.0f);
    // This is the y part of a quaternion, not an angle: 0.7071 is the sine of 45 degrees, half the
    // 90 degrees expected below.
    prefs().SetFloat(SaveGameSystem::PlacementKey(2, P::RotY), 0.70710678f);
    EXPECT_EQ(Enter(), "Level");
    auto* wake = world.FindObjectOfType<WakePosition>();
    ASSERT_NE(wake, nullptr);
    EXPECT_EQ(wake->atAwake, glm::vec3(10.0f, 0.5f, -4.0f));
    EXPECT_NEAR(wake->transform().EulerAngles().y, 90.0f, 0.01f);
}

TEST_F(LoadingScreenTest, AnAbsentOrZeroSlotRestoresSlotZero)
{
    using P = SaveGameSystem::Placement;
    // Both passes must end at slot 0's position. Only the fresh-start value keeps the level's own
    // placement.
    for (bool absent : {true, false}) {
        SCOPED_TRACE(absent ? "absent" : "0");
        if (absent) {
            prefs().DeleteKey("slotLoaded_");
        } else {
            prefs().SetInt("slotLoaded_", 0);
        }
        // Written again in each pass, because the loading screen deletes the key once it has read
        // it.
        prefs().SetString("sceneToLoad", "Level");
        prefs().SetFloat(SaveGameSystem::PlacementKey(0, P::PosX), 7.0f);
        prefs().SetFloat(SaveGameSystem::PlacementKey(0, P::PosY), 0.25f);
        prefs().SetFloat(SaveGameSystem::PlacementKey(0, P::PosZ), -3.0f);
        EXPECT_EQ(Enter(), "Level");
        auto* wake = world.FindObjectOfType<WakePosition>();
        ASSERT_NE(wake, nullptr);
        EXPECT_EQ(wake->atAwake, glm::vec3(7.0f, 0.25f, -3.0f));
    }
}

// A screen or a row the game gave no keys acts on no key: it says so, reads, deletes and loads nothing.
TEST_F(LoadingScreenTest, WithoutTheGamesKeysNothingIsReadWrittenOrLoaded)
{
    world.Scenes().AddScene("UnnamedLoading", [](World& w) {
        auto& loader = w.CreateGameObject("Loader").AddComponent<LoadingScreen>();
        loader.handoff = Handoff();
        // One missing piece is enough: the other three are set, and still the screen must leave
        // everything alone.
        loader.handoff.freshStartSlot.reset();
    });
    prefs().SetString("sceneToLoad", "Level");
    world.Scenes().LoadScene("UnnamedLoading");
    Advance(2.0);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "UnnamedLoading");
    // The request is left in place, not used up, since the screen did not act on it.
    EXPECT_EQ(prefs().GetString("sceneToLoad"), "Level");
    EXPECT_TRUE(GetLog().Contains("Loading screen: the game set no loading keys (scene key, slot key, fallback "
                                  "scene, fresh-start slot); nothing is loaded"));

    prefs().SetFloat("savePercent_2", 40.0f);
    auto& row = world.CreateGameObject("LoadSlot2").AddComponent<LoadSlot>();
    row.slotID = 2;
    row.loadingScene = "LoadingScreen";
    // Only the scene key is given. The row must then write neither of the two, so no slot is
    // stored, not even under an empty key name.
    row.handoff.sceneToLoadKey = "sceneToLoad";
    row.Load();
    Step();
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "UnnamedLoading");
    EXPECT_FALSE(prefs().HasKey("slotLoaded_"));
    EXPECT_FALSE(prefs().HasKey(""));
    EXPECT_TRUE(GetLog().Contains("Load slot: the game set no loading keys (scene key, slot key); nothing is loaded"));

    // Handed the keys, the same row loads its slot through the loading screen.
    row.handoff = Handoff();
    row.Load();
    // Load has written both keys by the time it returns; the change of scene is looked for after
    // the next frame.
    EXPECT_EQ(prefs().GetInt("slotLoaded_"), 2);
    // The row replaced the Level left in this key with UnnamedLoading, the scene active when Load
    // was called.
    EXPECT_EQ(prefs().GetString("sceneToLoad"), "UnnamedLoading");
    Step();
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "LoadingScreen");
}

TEST_F(LoadingScreenTest, SavingASlotAsksTheGameForItsPercentage)
{
    CombatKit& kit = CombatKit::Of(world);
    // No slot has this number, so the check for 3 shows that the callback ran and was given the
    // slot.
    int asked = -1;
    bool menusHidden = false;
    kit.saveSlot = [&](int slot) {
        asked = slot;
        return 25.0f;
    };
    kit.hideMenus = [&] { menusHidden = true; };
    SaveGameSystem& saves = SaveGameSystem::Of(world);
    EXPECT_FLOAT_EQ(saves.SaveSlot(3), 25.0f);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(menusHidden);
    // The percentage the callback returned is kept for the slot, not merely passed back to the
    // caller.
    EXPECT_FLOAT_EQ(saves.SlotPercent(3), 25.0f);
    // With no key stored the quick-save slot is 0; a value stored later is picked up at the next
    // call.
    EXPECT_EQ(saves.QuickSaveSlot(), 0);
    prefs().SetInt("quickSaveSlot", 4);
    EXPECT_EQ(saves.QuickSaveSlot(), 4);
}

} // namespace
} // namespace dz
