/*
 * Drives the in-level menus of a loaded campaign with key presses, clicks, hovers and direct
 * calls, then reads back what the player would see. The checks cover which canvases are active,
 * what the text fields say, how fast the clock runs and which states reach the timeline. Opening
 * and closing are tested as a pair, because closing must restore both the canvases and the time
 * scale that opening changed.
 */
#include "hud/PauseMenuOptions.hpp"
#include "hud/UIController.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Canvas.hpp"
#include "support/LevelFixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz {
namespace {

class UIControllerTest : public test::LevelFixture {
  protected:
    void SetUp() override
    {
        LoadCampaign();
        ui = world.FindObjectOfType<UIController>();
        ASSERT_NE(ui, nullptr);
        // Loading the level may write timeline lines of its own; clearing them here lets a test
        // compare States() with exactly what it caused.
        world.GetTimeline().ClearLines();
    }
    // A key press is only acted on when a frame runs, so the two belong together.
    void Press(Key key)
    {
        Input::Of(world).PressKey(key);
        Step();
    }
    // Names come back in the order the world lists the canvases. The tests compare whole vectors,
    // so that order matters as well as the membership.
    std::vector<std::string> ActiveCanvases()
    {
        std::vector<Canvas*> canvases;
        world.FindObjectsOfType(canvases);
        std::vector<std::string> names;
        for (Canvas* c : canvases) {
            names.push_back(c->gameObject().Name());
        }
        return names;
    }
    UIController* ui = nullptr;
};

TEST_F(UIControllerTest, EscapeOpensThePauseMenuOverAStoppedClockAndEscapeClosesIt)
{
    std::vector<std::string> before = ActiveCanvases();
    ASSERT_NE(std::find(before.begin(), before.end(), "HUD"), before.end());

    Press(Key::Escape);
    EXPECT_TRUE(ui->isOpen);
    // The clock is slowed, not set to zero: at 0.0001 one second of game time takes 10,000 real
    // seconds.
    EXPECT_EQ(TimeScale(), 0.0001f);
    // Every other canvas is off; the pause view shows on its own.
    EXPECT_EQ(ActiveCanvases(), (std::vector<std::string>{"Fader", "AdLoader", "PauseMenu"}));
    EXPECT_EQ(TextOf("SelectedItemText"), "Resume");
    EXPECT_EQ(TextOf("SelectedItemInfoText"), "Resumes the Game.");
    EXPECT_FALSE(Active("OptionsContainer"));
    for (const char* item : {"Resume", "Options", "Main Menu", "Load Game", "Save Game"}) {
        EXPECT_TRUE(Active(item)) << item;
    }

    Press(Key::Escape);
    EXPECT_FALSE(ui->isOpen);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(ActiveCanvases(), before);
    EXPECT_FALSE(Active("PauseMenu"));
    EXPECT_EQ(States(), (std::vector<std::string>{"OpenPauseMenu", "ClosePauseMenu"}));
}

TEST_F(UIControllerTest, KeysDoNothingWhileTheSaveMenuIsUpOrAnotherPlayerKitPauses)
{
    // The End key is tried as well as Escape, since either one opens a view over the level in
    // normal play.
    Object("SaveMenu").SetActive(true);
    Press(Key::Escape);
    Press(Key::End);
    EXPECT_FALSE(ui->isOpen);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(States().empty());

    Object("SaveMenu").SetActive(false);
    ui->usingOtherPlayerKit = true;
    Press(Key::Escape);
    EXPECT_FALSE(ui->isOpen) << "keys are the other kit's";
    // The other kit shuts out the keys, not the menu itself: a direct call still opens it but
    // leaves the time scale alone.
    ui->openPauseMenu();
    EXPECT_TRUE(ui->isOpen);
    EXPECT_EQ(TimeScale(), 1.0f) << "the other kit keeps the clock";
}

TEST_F(UIControllerTest, EndOpensTheGameOverViewWithItsPanelFilledAndEndClosesIt)
{
    Press(Key::End);
    EXPECT_TRUE(Active("GameOverView"));
    EXPECT_EQ(TextOf("Title"), "Game Finished") << "nothing was failed";
    EXPECT_EQ(TimeScale(), 0.0001f);
    Press(Key::End);
    EXPECT_FALSE(Active("GameOverView"));
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(Active("HUD"));
}

TEST_F(UIControllerTest, HoveringAnItemDescribesItAndOnlyOptionsShowsTheOptionsBlock)
{
    Press(Key::Escape);
    struct Case {
        const char* item;
        const char* title;
        const char* info;
        bool options;
    };
    // In order: each row starts where the one before left off.
    const Case cases[] = {
        {"Options", "Options", "Change graphics Options.", true},
        {"Main Menu", "Main Menu", "Go back to Main Menu.", false},
        {"Save Game", "Save Game", "Save your game progression.", false},
        {"Options", "Options", "Change graphics Options.", true},
        {"closePauseMenu", "closePauseMenu", "Change graphics Options.", true},
        {"Load Game", "Load Game", "Load previously Saved Game.", false},
        {"Resume", "Resume", "Resumes the Game.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        if (std::string(c.item) == "closePauseMenu") {
            // Not one of the five: only the title changes.
            ui->GetComponent<PauseMenuOptions>()->OnHoverTextChange(std::string(c.item));
        } else {
            Input::Of(world).Hover(Object(c.item));
        }
        EXPECT_EQ(TextOf("SelectedItemText"), c.title);
        EXPECT_EQ(TextOf("SelectedItemInfoText"), c.info);
        EXPECT_EQ(Active("OptionsContainer"), c.options);
    }
    // An empty optional stands for no item and clears the title, unlike an unknown name, which is
    // shown as it is.
    ui->GetComponent<PauseMenuOptions>()->OnHoverTextChange(std::nullopt);
    EXPECT_EQ(TextOf("SelectedItemText"), "");

    // The first press closes the menu and the second opens it again, which must discard the hover
    // state left by the rows above.
    Press(Key::Escape);
    Press(Key::Escape);
    EXPECT_EQ(TextOf("SelectedItemText"), "Resume") << "a reopened menu starts at Resume";
    EXPECT_FALSE(Active("OptionsContainer"));
}

TEST_F(UIControllerTest, TheMainMenuItemLeavesAtNormalSpeed)
{
    Press(Key::Escape);
    Click("Main Menu");
    Step();
    // The menu scene may not be in this build's list yet; the load is asked for all the same.
    EXPECT_TRUE(world.Scenes().ActiveSceneName() == "MainMenu" || GetLog().Contains("Scene 'MainMenu' is not built yet"));
    // The pause had slowed the clock to 0.0001; unless leaving restores it, the next scene would
    // all but stand still.
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(UIControllerTest, TheLoadViewListsTheSavedSlotsWithoutPausing)
{
    // Only slot 2 gets a saved percentage, so slot 1 shows the empty text. 37.4 reads 37 whether
    // it is rounded or cut, so the test does not settle which.
    world.Prefs().SetFloat("savePercent_2", 37.4f);
    ui->openLoadGame();
    EXPECT_TRUE(Active("LoadGameView"));
    // Each slot has a child called SlotText, so the slot is found first and the text looked up
    // beneath it.
    EXPECT_EQ(world.Find("LoadSlot1")->FindChild("SlotText")->GetComponent<Text>()->GetText(), "Slot 1: empty");
    EXPECT_EQ(world.Find("LoadSlot2")->FindChild("SlotText")->GetComponent<Text>()->GetText(), "Slot 2: 37%");
    // Unlike the pause menu, this view leaves isOpen false and the clock at full speed.
    EXPECT_FALSE(ui->isOpen);
    EXPECT_EQ(TimeScale(), 1.0f);
    Click("closeLoadGame");
    EXPECT_FALSE(Active("LoadGameView"));
}

} // namespace
} // namespace dz
