/*
 * Tests the level list on the real main menu scene, from the filled-in entries to what a click on
 * one leaves behind. Build loads the scene and finds the manager, Load adds the first frame, and
 * the tests then click buttons by object name. Results are read from three places: the objects
 * themselves, the preference store, where a chosen level leaves its mode and scene, and the event
 * log for sounds, ads and animations.
 */
#include "menus/LevelSelectManager.hpp"
#include "content/BuildList.hpp"
#include "menus/LevelSelectItem.hpp"
#include "menus/MainMenuController.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/render/EventSystem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "shared/PrefKeys.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <string>

namespace dz {
namespace {

// The real main menu's level list: battle royale, campaign and a locked entry without a sub-name.
class LevelSelectManagerTest : public test::WorldFixture {
  protected:
    // Stops after the scene is built and before its first frame, so a test can change the designer's data.
    void Build()
    {
        // Stored before the scene loads, so that the rate prompt does not open over the menu.
        world.Prefs().SetInt(keys::kRate, 1);
        content::RegisterScenes(world);
        world.Scenes().LoadScene(std::string(scenes::kMainMenu));
        Step();
        manager = world.FindObjectOfType<LevelSelectManager>(true);
        // A fatal assertion needs a function that returns void, so Build hands the manager over in
        // a field instead of returning it.
        ASSERT_NE(manager, nullptr);
    }
    void Load()
    {
        Build();
        Step();
    }
    GameObject& Object(const std::string& name)
    {
        // The second argument also finds inactive objects, which a plain Find passes over. Tests
        // can therefore look at entries and panels while they are hidden.
        GameObject* object = world.Find(name, true);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    // Looks only among the entry's own children, because each entry has a "levelCount" and a
    // "levelName" and a search by name over the whole world could not tell them apart.
    std::string TextOf(const std::string& entry, const char* field)
    {
        for (GameObject* child : Object(entry).Children()) {
            if (child->Name() == field) {
                return child->GetComponent<Text>()->GetText();
            }
        }
        ADD_FAILURE() << entry << " has no " << field;
        return {};
    }
    bool ChildActive(const std::string& entry, const char* field)
    {
        for (GameObject* child : Object(entry).Children()) {
            if (child->Name() == field) {
                return child->ActiveSelf();
            }
        }
        ADD_FAILURE() << entry << " has no " << field;
        return false;
    }
    bool Click(const std::string& name) { return Object(name).GetComponent<Button>()->Click(); }
    GameObject* Focused() { return EventSystem::Current(world)->CurrentSelectedGameObject(); }
    // Counts log lines and not occurrences: a line that holds the fragment twice still adds one.
    int Count(std::string_view ev, std::string_view fragment)
    {
        int n = 0;
        for (const std::string& line : Events(ev)) {
            n += line.find(fragment) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    LevelSelectManager* manager = nullptr;
};

TEST_F(LevelSelectManagerTest, EntriesAreNumberedFromOneWithTheirLocksAndSubNamesAndTheFirstTakesFocusOnOpening)
{
    Load();
    struct Entry {
        const char* object;
        const char* number;
        const char* name;
        bool subName;
        bool locked;
    };
    const Entry entries[] = {{"Level 1", "1", "Battle Royale Mode", true, false},
                             {"Level 2", "2", "Campaign Mode", true, false},
                             {"Level 3", "3", "Night Drop", false, true}};
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.object);
        EXPECT_EQ(TextOf(e.object, "levelCount"), e.number);
        EXPECT_EQ(TextOf(e.object, "levelName"), e.name);
        EXPECT_EQ(ChildActive(e.object, "levelSubName"), e.subName);
        EXPECT_EQ(ChildActive(e.object, "lockIcon"), e.locked);
        EXPECT_EQ(Object(e.object).GetComponent<LevelSelectItem>()->isLocked, e.locked);
    }
    EXPECT_EQ(manager->firstItem.Get(), &Object("Level 1"));

    // The first item is already known here, but it takes the focus only when the list is opened.
    EXPECT_EQ(Focused(), nullptr);
    // Taken before the click, so that a sound logged while loading cannot pass for the button's
    // own.
    int clicks = Count("sound", R"("name":"Click")");
    ASSERT_TRUE(Click("newGame"));
    EXPECT_TRUE(Object("LevelSelectMenu").ActiveSelf());
    EXPECT_EQ(Focused(), &Object("Level 1"));
    EXPECT_GT(Count("sound", R"("name":"Click")"), clicks);
}

// Only the exact text selects the battle royale; the scene handed over is the entry's own whatever the mode.
TEST_F(LevelSelectManagerTest, OnlyTheExactBattleRoyaleNameStoresThatMode)
{
    Load();
    struct Case {
        const char* name;
        const char* mode;
    };
    // A difference in case, a trailing space, a shortened name and an empty name all fall back to
    // the campaign, so renaming the entry in the designer's data changes the mode it starts.
    const Case cases[] = {{"Battle Royale Mode", "Battle Royale Mode"},
                          {"battle royale mode", "Campaign Mode"},
                          {"Battle Royale Mode ", "Campaign Mode"},
                          {"Battle Royale", "Campaign Mode"},
                          {"", "Campaign Mode"},
                          {"Campaign Mode", "Campaign Mode"}};
    ASSERT_TRUE(Click("newGame"));
    // One entry is rewritten for each case. No frame runs inside the loop, so the menu stays
    // loaded for all six clicks, and the scene change is awaited once after the loop.
    auto* item = Object("Level 2").GetComponent<LevelSelectItem>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the mode stored by the case before could satisfy the check even if the
        // click wrote nothing.
        world.Prefs().DeleteKey(keys::kGameMode);
        world.Prefs().DeleteKey(keys::kSlotLoaded);
        world.Prefs().SetInt(keys::kSlotLoaded, 3);
        item->setLevelItem({}, 2, c.name, false, "", std::string(scenes::kBattleRoyale), false);
        ASSERT_TRUE(Click("Level 2"));
        EXPECT_EQ(world.Prefs().GetString(keys::kGameMode), c.mode);
        EXPECT_EQ(world.Prefs().GetString(keys::kSceneToLoad), scenes::kBattleRoyale);
        // The list starts a level fresh from the loading scene's point of view: it leaves the slot alone.
        EXPECT_EQ(world.Prefs().GetInt(keys::kSlotLoaded), 3);
    }
    EXPECT_TRUE(AdvanceUntil([&] { return world.Scenes().ActiveSceneName() == scenes::kLoadingScreen; }, 3.0));
}

TEST_F(LevelSelectManagerTest, ALockedEntryStillShowsAnInterstitialAndLoadsNothing)
{
    Load();
    // Long enough for the ad manager to have an interstitial ready.
    Advance(8.0);
    int shown = Count("ad", R"("format":"interstitial","event":"show")");
    // Cleared so that finding the key after the click could only mean that the locked entry asked
    // for a scene.
    world.Prefs().DeleteKey(keys::kSceneToLoad);
    ASSERT_TRUE(Click("newGame"));
    ASSERT_TRUE(Click("Level 3"));
    Step(2);
    EXPECT_GT(Count("ad", R"("format":"interstitial","event":"show")"), shown);
    EXPECT_FALSE(world.Prefs().HasKey(keys::kSceneToLoad));
    EXPECT_FALSE(world.Prefs().HasKey(keys::kGameMode));
    // Other tests allow the loading screen 3 s to appear, so a load begun by this click would have
    // shown itself by now.
    Advance(3.0);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), scenes::kMainMenu);
}

TEST_F(LevelSelectManagerTest, WithoutALevelSelectionTheListGoesAtStartAndNewGameLoadsTheMenusScene)
{
    // Build and not Load, because the flag has to change before the manager's first frame acts on
    // it.
    Build();
    manager->hasLevelSelection = false;
    Step(2);
    // Inactive objects are searched too, so a null result means the list is gone and not merely
    // hidden. The manager goes with it, and the fixture's manager pointer must not be used from
    // here on.
    EXPECT_EQ(world.Find("LevelSelectMenu", true), nullptr);
    EXPECT_EQ(world.FindObjectOfType<LevelSelectManager>(true), nullptr);
    ASSERT_TRUE(Click("newGame"));
    EXPECT_EQ(world.Prefs().GetString(keys::kSceneToLoad),
              world.FindObjectOfType<MainMenuController>()->newGameSceneName);
    EXPECT_TRUE(AdvanceUntil([&] { return world.Scenes().ActiveSceneName() == scenes::kLoadingScreen; }, 3.0));
}

// With no mission list downloaded (nothing serves one to a test World) the more-missions button shows the notice
// instead of the panel.
TEST_F(LevelSelectManagerTest, MoreMissionsWithoutADownloadedListShowsTheNoticeInstead)
{
    Load();
    ASSERT_TRUE(Click("newGame"));
    ASSERT_TRUE(Click("moreMissionOpen"));
    EXPECT_EQ(TextOf("PopUp", "detailText"), "Unable to load more missions.\nPlease check your internet connection!");
    EXPECT_EQ(Object("DenyButton").GetComponent<Text>()->GetText(), "Ok");
    // The whole log is searched, so the panel's opening state must not have played at any time
    // since the World started.
    EXPECT_EQ(Count("anim", R"("state":"MoreMissionOpen")"), 0);
}

} // namespace
} // namespace dz
