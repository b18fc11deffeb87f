#include "hud/UIController.hpp"
#include "ads/AdsManager.hpp"
#include "hud/PauseMenuOptions.hpp"
#include "menus/BrightnessEffect.hpp"
#include "menus/MainMenuController.hpp"
#include "platform/ads/BannerView.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Slider.hpp"
#include "progression/AchievementsManager.hpp"
#include "shared/names/Levels.hpp"
#include "skydive/SkyDiver.hpp"
#include "support/LevelFixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz {
namespace {

namespace levels = names::levels;

// The save view's button or the load view's row of a slot.
std::string SaveSlotButton(int slot)
{
    return std::string(levels::kSaveSlotPrefix) + std::to_string(slot);
}
std::string LoadSlotRow(int slot)
{
    return std::string(levels::kLoadSlotPrefix) + std::to_string(slot);
}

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
    ui->GetComponent<PauseMenuOptions>()->OnHoverTextChange(std::nullopt);
    EXPECT_EQ(TextOf("SelectedItemText"), "");

    // Closed with Options highlighted and its block up, the menu reopens at Resume with the block hidden.
    Input::Of(world).Hover(Object("Options"));
    ASSERT_TRUE(Active("OptionsContainer"));
    Press(Key::Escape);
    Press(Key::Escape);
    EXPECT_EQ(TextOf("SelectedItemText"), "Resume") << "a reopened menu starts at Resume";
    EXPECT_EQ(TextOf("SelectedItemInfoText"), "Resumes the Game.");
    EXPECT_FALSE(Active("OptionsContainer"));
}

// Each opening of the pause menu asks the ad manager for one interstitial, which shows one ad: not one per
// banner, view or canvas the opening touches.
TEST_F(UIControllerTest, OpeningThePauseMenuShowsExactlyOneInterstitial)
{
    // Long enough for every network to have an interstitial ready.
    Advance(8.0);
    auto shown = [&] {
        int n = 0;
        for (const std::string& line : Events("ad")) {
            // The second network's interstitial is a placement by name.
            bool interstitial = line.find(R"("format":"interstitial")") != std::string::npos ||
                                line.find(R"("unit":"second-inter")") != std::string::npos;
            n += interstitial && line.find(R"("event":"show")") != std::string::npos ? 1 : 0;
        }
        return n;
    };
    ASSERT_EQ(shown(), 0);
    Press(Key::Escape);
    // The primary network's show is queued to the next frame; the views stop the game clock, not the ads'.
    Step(5);
    EXPECT_EQ(shown(), 1);
    Press(Key::Escape);
    Step(5);
    EXPECT_EQ(shown(), 1) << "closing asks for none";
}

TEST_F(UIControllerTest, TheMainMenuItemLeavesAtNormalSpeed)
{
    Press(Key::Escape);
    Click("Main Menu");
    Step();
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "MainMenu");
    EXPECT_NE(world.FindObjectOfType<MainMenuController>(), nullptr) << "the built menu, not an empty scene";
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(UIControllerTest, TheLoadViewListsTheSavedSlotsWithoutPausing)
{
    world.Prefs().SetFloat("savePercent_2", 37.4f);
    ui->openLoadGame();
    EXPECT_TRUE(Active("LoadGameView"));
    EXPECT_EQ(world.Find(LoadSlotRow(1))->FindChild(levels::kSlotText)->GetComponent<Text>()->GetText(),
              "Slot 1: empty");
    EXPECT_EQ(world.Find(LoadSlotRow(2))->FindChild(levels::kSlotText)->GetComponent<Text>()->GetText(), "Slot 2: 37%");
    EXPECT_FALSE(ui->isOpen);
    EXPECT_EQ(TimeScale(), 1.0f);
    Click("closeLoadGame");
    EXPECT_FALSE(Active("LoadGameView"));
}

// The whole path a player walks: pause, save, back at the pause menu, resume, then stand still among the first
// objective's guards until they win. The HUD must be back for the death to end the match on its panel.
TEST_F(UIControllerTest, SavingFromThePauseMenuThenResumingGivesTheMatchBackAndADeathEndsItOnThePanel)
{
    std::vector<std::string> before = ActiveCanvases();
    Tap("openPauseMenu");
    Tap("Save Game");
    EXPECT_TRUE(Active("SaveMenu"));
    EXPECT_FALSE(Active("PauseMenu"));
    Tap(SaveSlotButton(1));
    Step();
    EXPECT_TRUE(world.Prefs().HasKey("savePercent_1"));
    EXPECT_FALSE(Active("SaveMenu"));
    // The save screen closes back onto the pause menu, the only way on from a paused match.
    ASSERT_TRUE(Active("PauseMenu"));
    Tap("Resume");
    Step();
    EXPECT_FALSE(ui->isOpen);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(ActiveCanvases(), before);
    EXPECT_TRUE(Active("HUD"));

    auto* player = world.FindObjectOfType<FirstPersonPlayer>();
    ASSERT_NE(player, nullptr);
    player->transform().SetPosition({-60, 0, -82});
    player->hitPoints = 6.0f;
    ASSERT_TRUE(AdvanceUntil([&] { return Active("GameOverView"); }, 180.0)) << "the guards never ended the match";
    EXPECT_TRUE(player->IsDead());
    EXPECT_EQ(TextOf("Title"), "Game Over");
    EXPECT_EQ(TimeScale(), 0.0001f);
}

// A key whose view is not the one open does nothing; before, End over the pause menu restored the match under
// the menu, and Escape over the end panel did the same under the panel.
TEST_F(UIControllerTest, AKeyLeavesAViewThatIsNotItsOwnAlone)
{
    struct Case {
        Key open;
        Key other;
        const char* view;
    };
    const Case cases[] = {{Key::Escape, Key::End, "PauseMenu"}, {Key::End, Key::Escape, "GameOverView"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        Press(c.open);
        std::vector<std::string> shown = ActiveCanvases();
        Press(c.other);
        EXPECT_TRUE(ui->isOpen);
        EXPECT_TRUE(Active(c.view));
        EXPECT_FALSE(Active("HUD"));
        EXPECT_EQ(TimeScale(), 0.0001f);
        EXPECT_EQ(ActiveCanvases(), shown);
        Press(c.open);
        EXPECT_FALSE(ui->isOpen);
        EXPECT_FALSE(Active(c.view));
        EXPECT_TRUE(Active("HUD"));
        EXPECT_EQ(TimeScale(), 1.0f);
    }
}

// The notices' canvas lives across loads; a view hides it, and leaving the match from a view used to leave it
// off for good, so no later unlock was ever seen.
TEST_F(UIControllerTest, LeavingTheMatchFromAViewKeepsTheAchievementNoticesShown)
{
    struct Case {
        Key view;
        const char* button;
        std::string_view scene;
    };
    const Case cases[] = {{Key::Escape, "Main Menu", scenes::kMainMenu},
                          {Key::End, "MainMenu", scenes::kMainMenu},
                          {Key::End, "Restart", scenes::kCampaign}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        LoadCampaign();
        Press(c.view);
        EXPECT_FALSE(Active("AchievementsCanvas")) << "a view shows on its own";
        Tap(c.button);
        Step();
        Step();
        ASSERT_EQ(world.Scenes().ActiveSceneName(), c.scene);
        EXPECT_TRUE(Active("AchievementsCanvas"));
        AchievementsManager* achievements = AchievementsManager::Instance(world).Get();
        ASSERT_NE(achievements, nullptr);
        achievements->UpdateAchievements(AchievementType::EnemyKill, 100);
        Step();
        GameObject* notice = world.Find("UnlockMessage");
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->ActiveInHierarchy());
    }
}

// A saved slot's row takes the player back to where the slot was saved, through the loading scene; a slot never
// saved stays on the view.
TEST_F(UIControllerTest, ALoadSlotRowLoadsItsSavedSlot)
{
    auto* player = world.FindObjectOfType<FirstPersonPlayer>();
    ASSERT_NE(player, nullptr);
    const glm::vec3 saved{12.0f, 0.0f, -40.0f};
    player->transform().SetPosition(saved);
    Tap("openPauseMenu");
    Tap("Save Game");
    Tap(SaveSlotButton(2));
    Step();
    player->transform().SetPosition({0, 0, -150});
    Tap("Load Game");
    EXPECT_EQ(world.Find(LoadSlotRow(2))->FindChild(levels::kSlotText)->GetComponent<Text>()->GetText(), "Slot 2: 0%");
    Tap(LoadSlotRow(1));
    Step();
    EXPECT_EQ(world.Scenes().ActiveSceneName(), scenes::kCampaign) << "an empty slot loads nothing";
    Tap(LoadSlotRow(2));
    Step();
    EXPECT_EQ(world.Scenes().ActiveSceneName(), scenes::kLoadingScreen);
    EXPECT_EQ(TimeScale(), 1.0f);
    ASSERT_TRUE(AdvanceUntil([&] { return world.Scenes().ActiveSceneName() == scenes::kCampaign; }, 20.0));
    Step();
    player = world.FindObjectOfType<FirstPersonPlayer>(true);
    ASSERT_NE(player, nullptr);
    glm::vec3 at = player->transform().Position();
    EXPECT_NEAR(at.x, saved.x, 0.01f);
    EXPECT_NEAR(at.z, saved.z, 0.01f);
    EXPECT_FALSE(Active("PauseMenu"));
}

// Both levels carry the banner manager, so the pause and game-over views show the large banner bottom left.
TEST_F(UIControllerTest, BothLevelsShowTheLargeBannerOnPauseAndGameOver)
{
    for (std::string_view mode : {keys::kCampaignMode, keys::kBattleRoyaleMode}) {
        SCOPED_TRACE(mode);
        Load(mode, mode == keys::kCampaignMode ? scenes::kCampaign : scenes::kBattleRoyale);
        Advance(5.0);
        AdsManager* ads = AdsManager::Instance(world).Get();
        ASSERT_NE(ads, nullptr);
        ASSERT_NE(ads->largeBannerView, nullptr) << "the large banner has loaded by now";
        ads->largeBannerView->Hide();
        Press(Key::Escape);
        Step(2);
        EXPECT_TRUE(ads->largeBannerView->Visible()) << "pause";
        EXPECT_EQ(ads->largeBannerView->Position(), AdPosition::BottomLeft);
        Press(Key::Escape);
        ads->largeBannerView->Hide();
        GetLog().Clear();
        Press(Key::End);
        Step(2);
        EXPECT_TRUE(GetLog().Contains("BM here"));
        EXPECT_TRUE(ads->largeBannerView->Visible()) << "game over";
    }
}

// Each objective's briefing plays its video from the start, not only the first one's.
TEST_F(UIControllerTest, EveryObjectivesBriefingPlaysItsVideo)
{
    auto* player = world.FindObjectOfType<FirstPersonPlayer>();
    ASSERT_NE(player, nullptr);
    for (const char* objective : {"Objective1", "Objective2"}) {
        SCOPED_TRACE(objective);
        world.GetTimeline().ClearLines();
        ASSERT_TRUE(Active(objective));
        player->transform().SetPosition(Object(objective).transform().Position());
        Step(3);
        Tap("ObjectiveButton");
        Step(2);
        EXPECT_EQ(Events("video").size(), 1u);
        EXPECT_NE(Events("video").front().find(R"("event":"play")"), std::string::npos);
        ASSERT_TRUE(AdvanceUntil([&] { return Active("Popup"); }, 10.0));
        Tap("DismisPopUp");
        player->transform().SetPosition({0, 0, -150});
        Step(3);
    }
}

// The pause menu's Options: the display and sound settings of the main menu, applied to the match at once and
// from the next level's first frame.
TEST_F(UIControllerTest, ThePauseMenusOptionsSetBrightnessContrastAndSound)
{
    auto* effect = Object("PlayerCamera").GetComponent<BrightnessEffect>();
    ASSERT_NE(effect, nullptr);
    Tap("openPauseMenu");
    Tap("Options");
    ASSERT_TRUE(Active("OptionsContainer"));
    Object("BrightnessSlider").GetComponent<Slider>()->SetValue(1.3f);
    Object("ContrastSlider").GetComponent<Slider>()->SetValue(0.8f);
    Object("SoundSlider").GetComponent<Slider>()->SetValue(0.25f);
    EXPECT_FLOAT_EQ(effect->_Brightness, 1.3f);
    EXPECT_FLOAT_EQ(effect->_Contrast, 0.8f);
    EXPECT_FLOAT_EQ(world.Prefs().GetFloat(keys::kSoundsValue, 1.0f), 0.25f);
    Tap("Load Game");
    EXPECT_FALSE(Active("OptionsContainer")) << "the load view takes the options' place";
    Tap("Options");
    EXPECT_FALSE(Active("LoadGameView"));

    LoadCampaign();
    effect = Object("PlayerCamera").GetComponent<BrightnessEffect>();
    EXPECT_FLOAT_EQ(effect->_Brightness, 1.3f);
    EXPECT_FLOAT_EQ(effect->_Contrast, 0.8f);
}

} // namespace
} // namespace dz

namespace dz {
namespace {

// The battle royale's sets switch on the match's own time: the helicopter set 1 s after the level wakes, the
// first-person set with the HUD at the landing. A view open when one comes keeps the canvases hidden, and closing
// it shows what the match switched on since, not what was shown when it opened.
class ViewsOverSetSwitchesTest : public test::LevelFixture {
  protected:
    void SetUp() override
    {
        Load(keys::kBattleRoyaleMode, scenes::kBattleRoyale);
        ui = world.FindObjectOfType<UIController>();
        ASSERT_NE(ui, nullptr);
    }
    void Press(Key key)
    {
        Input::Of(world).PressKey(key);
        Step();
    }
    UIController* ui = nullptr;
};

TEST_F(ViewsOverSetSwitchesTest, ThePauseMenuOpenedInTheFrameTheHelicopterSetWakesGivesBackItsControlsNotTheHud)
{
    ASSERT_TRUE(Active("HUD"));
    ASSERT_FALSE(Active("SkyDiverUI"));
    // Open and close the pause menu frame after frame until the switch comes in a frame that opened it: a frame
    // that opens still advances the clock by a whole step, one that closes by almost nothing.
    bool raced = false;
    for (int i = 0; i < 200 && !raced; ++i) {
        Press(Key::Escape);
        ASSERT_TRUE(ui->isOpen);
        raced = !Active("Player");
        if (!raced) {
            Press(Key::Escape);
            ASSERT_TRUE(Active("Player")) << "the switch came in a frame that closed the menu";
        }
    }
    ASSERT_TRUE(raced);
    EXPECT_FALSE(Active("SkyDiverUI")) << "the skydive controls over the pause menu";
    Press(Key::Escape);
    EXPECT_FALSE(ui->isOpen);
    EXPECT_TRUE(Active("SkyDiverUI"));
    EXPECT_FALSE(Active("HUD")) << "the HUD back on in the helicopter, over the skydive controls";
}

TEST_F(ViewsOverSetSwitchesTest, ALandingHandedOverUnderTheGameOverViewLeavesTheSkydiveControlsOff)
{
    ASSERT_TRUE(AdvanceUntil([&] { return Active("SkyDiverUI"); }, 5.0));
    Press(Key::End);
    ASSERT_TRUE(ui->isOpen);
    auto* diver = world.FindObjectOfType<SkyDiver>();
    ASSERT_NE(diver, nullptr);
    diver->NextController(true);
    EXPECT_FALSE(Active("HUD")) << "the HUD over the game-over view";
    Press(Key::End);
    EXPECT_FALSE(ui->isOpen);
    EXPECT_TRUE(Active("HUD"));
    EXPECT_FALSE(Active("SkyDiverUI")) << "the skydive controls back on the ground";
}

} // namespace
} // namespace dz
