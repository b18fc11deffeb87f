/*
 * Loads the real main menu into a test world, presses its buttons by object name and compares what
 * the widgets show with what the preference store and the timeline then hold. A test fills the
 * store first and calls Load after that, because the menu takes its slider values, its character
 * and its card from there as it opens. Click, TextOf, SliderOf and Shown then act on the loaded
 * scene by name. Where the buttons alone can't bring about a state, such as a list cut short, the
 * test writes the controller's public fields directly and calls its methods.
 */
#include "content/BuildList.hpp"
#include "match/myGameManager.hpp"
#include "menus/BrightnessEffect.hpp"
#include "menus/CharacterSelectMenuController.hpp"
#include "menus/LevelSelectMenuController.hpp"
#include "menus/MenuNavigationController.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/kit/MapMarker.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "shared/PrefKeys.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace dz {
namespace {

// The real main menu's card browser, character select, settings and navigation.
class MenuScreensTest : public test::WorldFixture {
  protected:
    // Put stored values in place before calling this: the menu reads them while it opens. The two
    // steps let the scene run its first frames, so the texts and sliders are filled in when the
    // test looks at them.
    void Load()
    {
        world.Prefs().SetInt(keys::kRate, 1);
        content::RegisterScenes(world);
        world.Scenes().LoadScene(std::string(scenes::kMainMenu));
        Step(2);
    }
    // A failed ASSERT leaves this helper and not the test that called it, so the lines after the
    // call still run. The name in the message tells which press was the first to go wrong.
    void Click(const char* name)
    {
        GameObject* object = world.Find(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->GetComponent<Button>()->Click()) << name;
    }
    // The true lets Find return objects that are switched off, so a text can be read while its
    // screen is hidden. The name must belong to an object with a Text, as nothing is checked
    // before the dereference.
    std::string TextOf(const char* name) { return world.Find(name, true)->GetComponent<Text>()->GetText(); }
    // The reference points into the loaded scene, so look the slider up again after a reload
    // instead of keeping it.
    Slider& SliderOf(const char* name) { return *world.Find(name)->GetComponent<Slider>(); }
    // The character whose model is shown, and the select button's label.
    std::string Shown()
    {
        std::string shown;
        int active = 0;
        for (const char* name : {"Ranger", "Viper", "Nomad"}) {
            GameObject* model = world.Find(std::string("Character_") + name, true);
            // ActiveSelf reads the model's own switch, so the answer holds while the character
            // screen around it is hidden.
            if (model->ActiveSelf()) {
                shown = name;
                ++active;
            }
        }
        // Exactly one model may be on. With none or two on, the name returned would mean little,
        // so the count and the name text are checked before the label is joined on, giving for
        // example "Viper Select".
        EXPECT_EQ(active, 1);
        EXPECT_EQ(TextOf("CharacterNameText"), shown);
        return shown + " " + TextOf("SelectCharacter");
    }
};

TEST_F(MenuScreensTest, TheCardBrowserShowsTheCardItWillStartAndWrapsAround)
{
    Load();
    EXPECT_EQ(TextOf("LevelTitleText"), "Drop Zone");
    // Three cards, starting on the first: the presses go to the second, the third, back to the
    // first and on to the second. The walk ends on Operation Harbour, so Play must start the
    // campaign.
    for (const char* title : {"Operation Harbour", "Second Wave", "Drop Zone", "Operation Harbour"}) {
        Click("ChangeLevel");
        EXPECT_EQ(TextOf("LevelTitleText"), title);
    }
    Click("PlayLevel");
    EXPECT_EQ(world.Prefs().GetString(keys::kSceneToLoad), scenes::kCampaign);
    // The fallback is 0, so reading -1 proves that Play wrote the key.
    EXPECT_EQ(world.Prefs().GetInt(keys::kSlotLoaded, 0), -1);
    EXPECT_EQ(world.Prefs().GetString(keys::kGameMode), keys::kCampaignMode);
    // The scene does not change within the press itself; the loading screen has up to three
    // seconds to become active.
    EXPECT_TRUE(AdvanceUntil([&] { return world.Scenes().ActiveSceneName() == scenes::kLoadingScreen; }, 3.0));
}

// Every card starts a level a player can play, whatever mode the store held before (none, on a fresh store):
// a battle royale boards its helicopter, a campaign shows its first objective.
TEST_F(MenuScreensTest, EveryCardStartsItsLevelInItsOwnMode)
{
    // A null stored means the store has no mode at all. The number of presses picks the card, 0
    // being the one shown when the menu opens.
    struct Case {
        int presses;
        const char* stored;
        std::string_view scene;
    };
    const Case cases[] = {
        {0, nullptr, scenes::kBattleRoyale},
        {0, "Campaign Mode", scenes::kBattleRoyale},
        {1, nullptr, scenes::kCampaign},
        {1, "Battle Royale Mode", scenes::kCampaign},
        {2, "Campaign Mode", scenes::kBattleRoyale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.presses << " presses, stored " << (c.stored ? c.stored : "nothing"));
        // Starting a card writes its mode to the store, so without this the "nothing" cases would
        // run with the mode left by the case before. It also clears the key that Load sets, which
        // Load then writes again.
        world.Prefs().DeleteAll();
        if (c.stored != nullptr) {
            world.Prefs().SetString(keys::kGameMode, c.stored);
        }
        Load();
        Click("FromMainMenuToStartMenu");
        Click("FromStartMenuToNewGame");
        for (int i = 0; i < c.presses; ++i) {
            Click("ChangeLevel");
        }
        Click("PlayLevel");
        // The limit is longer than in the test above because the loading screen comes first and
        // the level itself has to become active.
        ASSERT_TRUE(AdvanceUntil([&] { return world.Scenes().ActiveSceneName() == c.scene; }, 10.0));
        Advance(2.0);
        myGameManager* manager = myGameManager::Instance(world).Get();
        ASSERT_NE(manager, nullptr);
        if (c.scene == scenes::kBattleRoyale) {
            // The list must hold something before front() is called, since front() on an empty
            // container is undefined.
            ASSERT_FALSE(manager->obj_heliCopter.empty());
            GameObject* heli = manager->obj_heliCopter.front().Get();
            ASSERT_NE(heli, nullptr);
            EXPECT_TRUE(heli->ActiveInHierarchy()) << "the helicopter set is on";
        } else {
            ASSERT_FALSE(manager->Objectives.empty());
            MapMarker* first = manager->Objectives.front().Get();
            ASSERT_NE(first, nullptr);
            EXPECT_TRUE(first->gameObject().ActiveInHierarchy()) << "the first objective is shown";
        }
    }
}

// With a single card, the step after index 0 has to come back to 0. The list, the count and the
// index are set together so that they describe the same one-card browser; three presses show that
// the index does not creep up.
TEST_F(MenuScreensTest, ACardBrowserWithOneLevelShowsItAgainOnEveryPress)
{
    Load();
    auto* browser = world.FindObjectOfType<LevelSelectMenuController>();
    browser->AllLevelsData.resize(1);
    browser->_totalLevels = 1;
    browser->_currentSelectedLevelCount = 0;
    for (int press = 0; press < 3; ++press) {
        browser->ChangeLevel();
        EXPECT_EQ(TextOf("LevelTitleText"), "Drop Zone");
        EXPECT_EQ(browser->_currentSelectedLevelCount, 0);
    }
}

// "Selected" marks the character held in the store and "Select" one that is merely being browsed,
// so the label tells whether a step has been confirmed. The test walks the whole circle first,
// then confirms Viper, then browses on and leaves without confirming.
TEST_F(MenuScreensTest, CharacterSelectBrowsesStoresAndUndoesAnUnconfirmedBrowseOnLeaving)
{
    Load();
    EXPECT_EQ(Shown(), "Ranger Selected");
    Click("SelectNextCharacter");
    EXPECT_EQ(Shown(), "Viper Select");
    Click("SelectNextCharacter");
    EXPECT_EQ(Shown(), "Nomad Select");
    Click("SelectNextCharacter");
    EXPECT_EQ(Shown(), "Ranger Selected");

    Click("SelectNextCharacter");
    Click("SelectCharacter");
    EXPECT_EQ(world.Prefs().GetString(keys::kCurrentSelectedCharacter), "Viper");
    EXPECT_EQ(Shown(), "Viper Selected");
    // Entering and leaving the screen without browsing must leave the confirmed character as it
    // is.
    Click("FromMainMenuToCharMenu");
    Click("FromCharMenuToMainMenu");
    EXPECT_EQ(Shown(), "Viper Selected");
    Click("SelectNextCharacter");
    EXPECT_EQ(Shown(), "Nomad Select");
    // Browsed to Nomad, not selected, left: Viper again, and the next step goes on after it.
    Click("FromCharMenuToMainMenu");
    EXPECT_EQ(Shown(), "Viper Selected");
    // This press shows that the index went back along with the model. Had it stayed on Nomad, the
    // third of three, the step would wrap round to Ranger.
    Click("SelectNextCharacter");
    EXPECT_EQ(Shown(), "Nomad Select");
}

// "Ghost" matches no entry, so the index stays at 0 and Ranger is shown, but labelled "Select"
// because the stored name is not Ranger's. Browsing must not overwrite the stored name; confirming
// a character is what writes it.
TEST_F(MenuScreensTest, AStoredCharacterNoLongerInTheListLeavesTheIndexAndWritesNothing)
{
    world.Prefs().SetString(keys::kCurrentSelectedCharacter, "Ghost");
    Load();
    EXPECT_EQ(Shown(), "Ranger Select");
    Click("SelectNextCharacter");
    EXPECT_EQ(Shown(), "Viper Select");
    EXPECT_EQ(world.Prefs().GetString(keys::kCurrentSelectedCharacter), "Ghost");
}

// An index kept by a browser can end up outside its list (the list cut down, or a bad designer value): the first
// entry is shown and the next index is inside the list again. An empty list says so and shows nothing.
TEST_F(MenuScreensTest, BrowserIndexesOutsideTheirListsShowTheFirstEntryAndAnEmptyListShowsNothing)
{
    Load();
    auto* browser = world.FindObjectOfType<LevelSelectMenuController>();
    auto* characters = world.FindObjectOfType<CharacterSelectMenuController>();
    // keep is the length both lists are cut to, and index is the value planted in both controllers
    // before the press.
    struct Case {
        const char* what;
        std::size_t keep;
        int index;
        const char* card;
        const char* character;
    };
    // The one case that shortens the lists stands last. They are not refilled between cases, and
    // resizing from one back to three would add blank entries instead of the real ones.
    const Case cases[] = {
        {"index past the end", 3, 3, "Drop Zone", "Ranger Selected"},
        {"index far past the end", 3, 1000, "Drop Zone", "Ranger Selected"},
        {"negative index", 3, -2, "Drop Zone", "Ranger Selected"},
        {"list cut to one behind the index", 1, 2, "Drop Zone", "Ranger Selected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        browser->AllLevelsData.resize(c.keep);
        browser->_currentSelectedLevelCount = c.index;
        browser->ChangeLevel();
        EXPECT_EQ(TextOf("LevelTitleText"), c.card);
        EXPECT_GE(browser->_currentSelectedLevelCount, 0);
        EXPECT_LT(browser->_currentSelectedLevelCount, static_cast<int>(browser->AllLevelsData.size()) + 1);
        // The second press starts from the index the first one left behind, so a title that is not
        // empty shows that this index was usable too.
        browser->ChangeLevel();
        EXPECT_FALSE(TextOf("LevelTitleText").empty());

        characters->AllCharacters.resize(c.keep);
        characters->_currentSelectedCharCount = c.index;
        characters->SelectNextCharacter();
        EXPECT_EQ(TextOf("CharacterNameText") + " " + TextOf("SelectCharacter"), c.character);
        characters->SelectNextCharacter();
        EXPECT_FALSE(TextOf("CharacterNameText").empty());
    }

    // With both lists empty, the calls below must log their message and return without reading an
    // entry.
    browser->AllLevelsData.clear();
    characters->AllCharacters.clear();
    browser->ChangeLevel();
    browser->PlayLevel();
    characters->GetCharacter();
    characters->SelectNextCharacter();
    EXPECT_TRUE(GetLog().Contains("The level browser has no levels"));
    EXPECT_TRUE(GetLog().Contains("The character select has no characters"));
    // The last case left a one-card list showing Drop Zone, and the empty browser leaves that text
    // alone.
    EXPECT_EQ(TextOf("LevelTitleText"), "Drop Zone");
}

// Nothing is stored beforehand except the key set by Load, so the ones found here come from the
// menu opening.
TEST_F(MenuScreensTest, AFreshStoreGetsOnesAndTheEffectStartsAtOne)
{
    Load();
    auto* effect = world.FindObjectOfType<BrightnessEffect>();
    for (const char* slider : {"BrightnessSlider", "ContrastSlider", "SoundSlider"}) {
        EXPECT_FLOAT_EQ(SliderOf(slider).Value(), 1.0f) << slider;
    }
    EXPECT_FLOAT_EQ(effect->GetFloat("_Brightness"), 1.0f);
    EXPECT_FLOAT_EQ(effect->GetFloat("_Contrast"), 1.0f);
    // The fallback is 0, so a key that had not been written would read 0 and fail; reading 1
    // proves that the value was stored.
    EXPECT_FLOAT_EQ(world.Prefs().GetFloat(keys::kBrightnessValue, 0), 1.0f);
    EXPECT_FLOAT_EQ(world.Prefs().GetFloat(keys::kContrastValue, 0), 1.0f);
    EXPECT_FLOAT_EQ(world.Prefs().GetFloat(keys::kSoundsValue, 0), 1.0f);
}

// Brightness 7 comes back as 1.5 and contrast -3 as 0.5, the two ends of the sliders' range. The
// store has to hold the clamped number as well, so that the next start reads what the slider
// showed.
TEST_F(MenuScreensTest, StoredValuesOutsideTheSlidersComeBackClampedAndAreStoredClamped)
{
    world.Prefs().SetFloat(keys::kBrightnessValue, 7.0f);
    world.Prefs().SetFloat(keys::kContrastValue, -3.0f);
    Load();
    EXPECT_FLOAT_EQ(SliderOf("BrightnessSlider").Value(), 1.5f);
    EXPECT_FLOAT_EQ(world.Prefs().GetFloat(keys::kBrightnessValue), 1.5f);
    EXPECT_FLOAT_EQ(SliderOf("ContrastSlider").Value(), 0.5f);
    EXPECT_FLOAT_EQ(world.Prefs().GetFloat(keys::kContrastValue), 0.5f);
    // The effect is checked after one more frame, once the slider's value has had time to reach
    // it.
    Step();
    EXPECT_FLOAT_EQ(world.FindObjectOfType<BrightnessEffect>()->GetFloat("_Brightness"), 1.5f);
}

// Whatever the store holds, each slider comes back inside its range and the screen stores what it shows.
TEST_F(MenuScreensTest, StoredValuesThatAreNotUsableComeBackAsTheSliderCanShowThem)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float stored;
        float brightness;
        float sound;
    };
    // Not a number has no nearest end to be clamped to, so it comes back as 1, the same value a
    // fresh store gets. The infinities land on the ends, 0.5 and 1.5 for brightness and 0 and 1
    // for sound, while 0.75 lies inside both ranges and is kept.
    const Case cases[] = {
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f},
        {"above every range", kInf, 1.5f, 1.0f},
        {"below every range", -kInf, 0.5f, 0.0f},
        {"inside both ranges", 0.75f, 0.75f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.Prefs().SetFloat(keys::kBrightnessValue, c.stored);
        world.Prefs().SetFloat(keys::kSoundsValue, c.stored);
        // The first case opens the menu through Load. Later ones find it active and load the scene
        // again, so that it reads the newly stored values from the start.
        if (world.Scenes().ActiveSceneName() == scenes::kMainMenu) {
            world.Scenes().LoadScene(std::string(scenes::kMainMenu));
            Step(2);
        } else {
            Load();
        }
        EXPECT_FLOAT_EQ(SliderOf("BrightnessSlider").Value(), c.brightness);
        EXPECT_FLOAT_EQ(world.Prefs().GetFloat(keys::kBrightnessValue), c.brightness);
        EXPECT_FLOAT_EQ(SliderOf("SoundSlider").Value(), c.sound);
        EXPECT_FLOAT_EQ(world.Prefs().GetFloat(keys::kSoundsValue), c.sound);
        Step();
        EXPECT_FLOAT_EQ(world.FindObjectOfType<BrightnessEffect>()->GetFloat("_Brightness"), c.brightness);
        EXPECT_FLOAT_EQ(SoundPlayer::Instance(world)->FindSound("Click")->volume, c.sound);
    }
}

TEST_F(MenuScreensTest, TheSoundSliderSetsEverySoundAndIsStored)
{
    Load();
    ASSERT_TRUE(SliderOf("SoundSlider").Slide(0.3f));
    SoundPlayer* sounds = SoundPlayer::Instance(world);
    ASSERT_NE(sounds, nullptr);
    // Without this check an empty list would pass the loop below with nothing compared.
    ASSERT_FALSE(sounds->Sounds().empty());
    for (const SoundPlayer::Sound& sound : sounds->Sounds()) {
        EXPECT_FLOAT_EQ(sound.volume, 0.3f) << sound.name;
        // The volume is kept twice, in the sound's entry and on the source that plays it, and the
        // slider has to move both.
        EXPECT_FLOAT_EQ(sound.source.Get()->volume, 0.3f) << sound.name;
    }
    EXPECT_FLOAT_EQ(world.Prefs().GetFloat(keys::kSoundsValue), 0.3f);
}

// The menu's start sound once when it opens; the click by its name from every screen's buttons.
TEST_F(MenuScreensTest, TheMenuPlaysItsStartSoundOnceAndEachScreensClickByName)
{
    Load();
    // Counts the sound lines written so far for one name. The closing quote is part of the search
    // text, so "Click" does not match a longer name that begins with it.
    auto count = [&](const char* name) {
        int n = 0;
        for (const std::string& line : Events("sound")) {
            n += line.find(std::string(R"("name":")") + name + "\"") != std::string::npos ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(count("MenuStart"), 1);
    for (const char* button : {"FromMainMenuToOptionsMenu", "ChangeLevel", "SelectNextCharacter", "SelectCharacter",
                               "openOptions", "newGame"}) {
        SCOPED_TRACE(button);
        int before = count("Click");
        Click(button);
        // A press may play the click more than once, so the check asks for at least one more and
        // not for an exact number.
        EXPECT_GE(count("Click"), before + 1);
    }
    EXPECT_EQ(count("MenuStart"), 1);
}

// Every screen move plays its own transition on the menu animator, then the click; the first frame has written
// the quick-save slot.
TEST_F(MenuScreensTest, EachScreenMovePlaysItsOwnTransitionAndAClick)
{
    Load();
    // The fallback is -1, so 0 can only come from a stored value.
    EXPECT_EQ(world.Prefs().GetInt(keys::kQuickSaveSlot, -1), 0);
    const std::pair<const char*, const char*> moves[] = {
        {"FromMainMenuToStartMenu", "MainMenuToStartMenu"},
        {"FromStartMenuToMainMenu", "StartMenuToMainMenu"},
        {"FromStartMenuToNewGame", "StartMenuToLevelSelectMenu"},
        {"FromLevelSelectMenuToStartMenu", "LevelSelectMenuToStartMenu"},
        {"FromStartMenuToLoadSlotMenu", "StartMenuToLoadSlotMenu"},
        {"FromLoadSlotMenuToStartMenu", "LoadSlotMenuToStartMenu"},
        {"FromMainMenuToCharMenu", "MainMenuToCharMenu"},
        {"FromCharMenuToMainMenu", "CharMenuToMainMenu"},
        {"FromMainMenuToOptionsMenu", "MainMenuToOptionsMenu"},
        {"FromOptionsMenuToMainMenu", "OptionsMenuToMainMenu"},
        {"FromOptionsMenuToGameplayMenu", "OptionsMenuToGameplayMenu"},
        {"FromGameplayMenuToOptionsMenu", "GameplayMenuToOptionsMenu"},
        {"FromOptionsMenuToGraphicsMenu", "OptionsMenuToGraphicsMenu"},
        {"FromGraphicsMenuToOptionsMenu", "GraphicsMenuToOptionsMenu"},
    };
    for (const auto& [button, state] : moves) {
        SCOPED_TRACE(button);
        // The timeline keeps growing through the test, so its length before the press marks where
        // this press's lines begin.
        std::size_t before = TimelineLines().size();
        Click(button);
        std::vector<std::string> after(TimelineLines().begin() + static_cast<std::ptrdiff_t>(before),
                                       TimelineLines().end());
        std::vector<std::string> kinds;
        for (const std::string& line : after) {
            if (line.find(R"("ev":"anim")") != std::string::npos) {
                // 9 is the length of the text searched for, so the cut starts at the state's name
                // and runs to the end of the line. The closing quote and brace stay on, as in:
                // anim MainMenuToStartMenu"}. The 8 for sounds works the same way.
                kinds.push_back("anim " + line.substr(line.find(R"("state":")") + 9));
            } else if (line.find(R"("ev":"sound")") != std::string::npos) {
                kinds.push_back("sound " + line.substr(line.find(R"("name":")") + 8));
            }
        }
        ASSERT_FALSE(kinds.empty());
        // Comparing the closing quote and brace too means the whole name must match, and that it
        // is the last field of its line. The first entry has to be the transition and the last the
        // click; entries between them are allowed.
        EXPECT_EQ(kinds.front(), std::string("anim ") + state + "\"}");
        EXPECT_EQ(kinds.back(), "sound Click\"}");
    }
}

TEST_F(MenuScreensTest, NewGameFromTheStartScreenOpensTheListOrLoadsTheScene)
{
    Load();
    // With the key gone, its presence after the press tells whether that press chose a scene.
    world.Prefs().DeleteKey(keys::kSceneToLoad);
    Click("FromStartMenuToNewGame");
    EXPECT_FALSE(world.Prefs().HasKey(keys::kSceneToLoad));
    // The same button now skips the card browser: it stores the battle royale scene itself and
    // goes on to the loading screen.
    world.FindObjectOfType<MenuNavigationController>()->UseLevelSelectMenu = false;
    Click("FromStartMenuToNewGame");
    EXPECT_EQ(world.Prefs().GetString(keys::kSceneToLoad), scenes::kBattleRoyale);
    EXPECT_TRUE(AdvanceUntil([&] { return world.Scenes().ActiveSceneName() == scenes::kLoadingScreen; }, 3.0));
}

} // namespace
} // namespace dz
