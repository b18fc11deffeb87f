/*
 * Drives the real main menu through its buttons and checks what each one leaves behind: popups and
 * their actions, the rate prompt, the offer to remove ads, the option panels and the new-game
 * path. Load brings the scene up with no popup open, Click presses a visible button by name, and
 * the small readers report the popup's text and state. Effects outside the scene are seen through
 * the preference store, the quit request and the logged events. Many checks compare against a
 * count taken just before the click, since the log keeps growing through a test.
 */
#include "menus/MainMenuController.hpp"
#include "content/BuildList.hpp"
#include "menus/LevelSelectManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "shared/PrefKeys.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz {
namespace {

// Which of 18 starts from a fresh store the rate prompt comes up on, for the fixture's seed.
constexpr const char* kRatePromptStarts = "x...xx......x.x...";

// The real main menu, with "rate" stored as 1 unless a test asks for the first-start prompt, so that no
// popup is open at the start.
class MainMenuTest : public test::WorldFixture {
  protected:
    void Load(bool rated = true)
    {
        if (rated) {
            // Has to be stored before the scene loads, because the menu decides on the rate prompt
            // as it starts.
            world.Prefs().SetInt(keys::kRate, 1);
        }
        content::RegisterScenes(world);
        world.Scenes().LoadScene(std::string(scenes::kMainMenu));
        Step(2);
        menu = world.FindObjectOfType<MainMenuController>();
        ASSERT_NE(menu, nullptr);
    }
    // Only active objects are found, so a hidden or missing button gives false instead of a crash.
    // An ASSERT_TRUE around it therefore also checks that the player could reach the button.
    bool Click(const char* name)
    {
        GameObject* object = world.Find(name);
        Button* button = object != nullptr ? object->GetComponent<Button>() : nullptr;
        return button != nullptr && button->Click();
    }
    // Searches inactive objects too, so the text can be read whether or not the popup is open.
    // PopupShown leaves the flag out on purpose: a closed popup is not found, and that is its
    // answer.
    std::string Detail() { return world.Find("detailText", true)->GetComponent<Text>()->GetText(); }
    std::string DenyLabel() { return world.Find("DenyButton", true)->GetComponent<Text>()->GetText(); }
    bool PopupShown() { return world.Find("PopUp") != nullptr; }
    int Count(std::string_view ev, std::string_view fragment)
    {
        int n = 0;
        for (const std::string& line : Events(ev)) {
            n += line.find(fragment) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    MainMenuController* menu = nullptr;
};

TEST_F(MainMenuTest, EachPopupsAcceptRunsOnlyItsOwnActionAndDeclineRunsNone)
{
    Load();
    // The game named itself to the engine as its scenes were registered; the store page is this game's.
    const std::string self(ApplicationIdentifier(world));
    ASSERT_FALSE(self.empty());
    const std::string ratePage = "/store/apps/details?id=" + self;
    struct Case {
        const char* button;
        const char* message;
        const char* urlFragment; // nullptr: quits instead
    };
    // Quit has to stay the last row. Nothing in the loop takes a quit request back, so a row after
    // it would fail its check that none was made.
    const Case cases[] = {
        {"RateUs", "We value your feedback, please rate your experience! Thank you!", ratePage.c_str()},
        {"PrivacyPolicy", "Would you like to read our privacy policy?", "/view/vantrel/home"},
        {"MoreGames", "Would you like to try more games from our store?", "/store/apps/developer?id=Quillmoor"},
        {"Quit", "Are you sure you want to quit?", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        int urls = static_cast<int>(Events("url").size());
        ASSERT_TRUE(Click(c.button));
        EXPECT_EQ(Detail(), c.message);
        EXPECT_EQ(DenyLabel(), "NO");
        ASSERT_TRUE(PopupShown());
        // Each popup is declined first and accepted on a second opening, so an action that ran on
        // decline would show up as a URL or a quit request before the accept.
        ASSERT_TRUE(Click("DenyButton"));
        EXPECT_FALSE(PopupShown());
        EXPECT_EQ(static_cast<int>(Events("url").size()), urls);
        EXPECT_FALSE(world.QuitRequested());

        ASSERT_TRUE(Click(c.button));
        ASSERT_TRUE(Click("AcceptButton"));
        EXPECT_FALSE(PopupShown());
        if (c.urlFragment != nullptr) {
            // Fatal on purpose: the next line reads the last URL event, which has to exist and
            // come from this click.
            ASSERT_EQ(static_cast<int>(Events("url").size()), urls + 1);
            EXPECT_NE(Events("url").back().find(c.urlFragment), std::string::npos) << Events("url").back();
            EXPECT_FALSE(world.QuitRequested());
        } else {
            EXPECT_EQ(static_cast<int>(Events("url").size()), urls);
            EXPECT_TRUE(world.QuitRequested());
        }
    }
}

TEST_F(MainMenuTest, APopupRaisedOverAnOpenOneRunsOnlyItsOwnAction)
{
    Load();
    ASSERT_TRUE(Click("RateUs"));
    // The rate popup is still open here. Accepting must run the quit alone, so the later popup has
    // to replace the pending action and not add to it.
    ASSERT_TRUE(Click("Quit"));
    ASSERT_TRUE(Click("AcceptButton"));
    EXPECT_TRUE(world.QuitRequested());
    EXPECT_TRUE(Events("url").empty());
}

TEST_F(MainMenuTest, TheOneButtonNoticeHidesAcceptAndTheNextConfirmationBringsItBack)
{
    Load();
    ASSERT_TRUE(Click("PrivacyPolicy"));
    // The privacy popup is left unanswered, so its action is still pending when the notice takes
    // over the same popup. Closing the notice must not open the policy page.
    menu->ShowOneButtonPopUp("Unable to load more missions.\nPlease check your internet connection!", "Ok");
    EXPECT_EQ(world.Find("AcceptButton"), nullptr);
    EXPECT_EQ(DenyLabel(), "Ok");
    ASSERT_TRUE(Click("DenyButton"));
    EXPECT_TRUE(Events("url").empty()) << "the notice's close ran the earlier popup's action";

    // The notice hid the accept button and renamed the other one, so a confirmation has to set
    // both again each time it opens.
    ASSERT_TRUE(Click("MoreGames"));
    EXPECT_NE(world.Find("AcceptButton"), nullptr);
    EXPECT_EQ(DenyLabel(), "NO");
}

TEST_F(MainMenuTest, TheRatePromptComesUpOnSomeStartsUntilAcceptedOnce)
{
    std::string starts;
    // Load is not used here because it would store the rating and silence the prompt that this
    // test counts.
    content::RegisterScenes(world);
    for (int start = 0; start < 18; ++start) {
        world.Scenes().LoadScene(std::string(scenes::kMainMenu));
        Step(2);
        // One character per start, to be compared with the recorded pattern. That pattern has the
        // prompt on starts 1, 5, 6, 13 and 15, five out of 18. A change in how often the menu
        // draws from the seeded stream can move these positions, and the constant then has to be
        // recorded again.
        starts += PopupShown() ? 'x' : '.';
        if (PopupShown()) {
            EXPECT_EQ(Detail(), "We value your feedback, please rate your experience! Thank you!");
            // Declining closes the popup for the next round and must leave the stored rating at 0,
            // or the prompt would not come up again.
            ASSERT_TRUE(Click("DenyButton"));
        }
    }
    // One start in three, drawn from the World's seeded stream: for this seed, exactly these starts.
    EXPECT_EQ(starts, kRatePromptStarts);
    EXPECT_EQ(world.Prefs().GetInt(keys::kRate, 0), 0);

    ASSERT_TRUE(Click("RateUs"));
    ASSERT_TRUE(Click("AcceptButton"));
    EXPECT_EQ(world.Prefs().GetInt(keys::kRate, 0), 1);
    // At one start in three, six quiet starts in a row would have a chance of about 0.09 (2/3 to
    // the sixth), so silence here points to the stored rating and not to luck.
    for (int start = 0; start < 6; ++start) {
        world.Scenes().LoadScene(std::string(scenes::kMainMenu));
        Step(2);
        EXPECT_FALSE(PopupShown());
    }
    // The stored rating stops only the prompt at the start; the button still opens the same popup.
    ASSERT_TRUE(Click("RateUs"));
    EXPECT_TRUE(PopupShown());
}

TEST_F(MainMenuTest, FiveRewardedSuccessesRemoveTheAdsAndThenTheOfferShowsNothing)
{
    Load();
    ASSERT_TRUE(Click("RemoveAds"));
    EXPECT_EQ(Detail(), "Would you like to watch 5 more ads to remove ads completely?");
    ASSERT_TRUE(Click("DenyButton"));
    // The default of 5 matches the full count, so this holds whether the offer has stored a number
    // or not yet written the key.
    EXPECT_EQ(world.Prefs().GetInt(keys::kAdsLeftRemoveAds, 5), 5);

    for (int left = 5; left >= 1; --left) {
        SCOPED_TRACE(left);
        ASSERT_TRUE(Click("RemoveAds"));
        EXPECT_EQ(Detail(), "Would you like to watch " + std::to_string(left) + " more ads to remove ads completely?");
        // Reports the reward directly, without an ad, so only the counting is tested. The offer
        // stays open through it, which is why it is declined afterwards. The count goes from 5
        // down to 0, and the fifth call also stores the removal.
        menu->OnSuccessWatchedAd();
        ASSERT_TRUE(Click("DenyButton"));
    }
    EXPECT_EQ(world.Prefs().GetInt(keys::kAdsLeftRemoveAds, 5), 0);
    EXPECT_EQ(world.Prefs().GetString(keys::kRemoveAds, ""), "true");
    // With no ads left to watch, the button must stay silent as well as show no popup, so the
    // sound events are counted around the click.
    int sounds = static_cast<int>(Events("sound").size());
    ASSERT_TRUE(Click("RemoveAds"));
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(static_cast<int>(Events("sound").size()), sounds);

    // A doubled success past the end goes negative, and the ads stay removed.
    menu->OnSuccessWatchedAd();
    EXPECT_EQ(world.Prefs().GetInt(keys::kAdsLeftRemoveAds, 5), -1);
    EXPECT_EQ(world.Prefs().GetString(keys::kRemoveAds, ""), "true");
}

TEST_F(MainMenuTest, FourRewardedWatchesLeaveTheAdsOnAndTheOfferAtOneTheFifthRemovesThem)
{
    Load();
    // The ad manager asks for its formats 2 s after it starts.
    Advance(5.0);
    // Runs for 5, 4, 3 and 2, which makes four watches and leaves the count at 1. The ads must
    // still be on after each of them.
    for (int left = 5; left >= 2; --left) {
        SCOPED_TRACE(left);
        ASSERT_TRUE(Click("RemoveAds"));
        ASSERT_TRUE(Click("AcceptButton"));
        // Watched to its reward through the ad manager, as a player does.
        ASSERT_TRUE(AdvanceUntil([&] { return world.Prefs().GetInt(keys::kAdsLeftRemoveAds, 5) == left - 1; }, 30.0));
        EXPECT_EQ(world.Prefs().GetString(keys::kRemoveAds, ""), "");
        // The next ad may still be loading; the offer waits for it as a player would.
        Advance(5.0);
    }
    ASSERT_TRUE(Click("RemoveAds"));
    // The sentence is the same for every count, so one remaining ad also reads "1 more ads".
    EXPECT_EQ(Detail(), "Would you like to watch 1 more ads to remove ads completely?");
    ASSERT_TRUE(Click("AcceptButton"));
    ASSERT_TRUE(AdvanceUntil([&] { return world.Prefs().GetInt(keys::kAdsLeftRemoveAds, 5) == 0; }, 30.0));
    EXPECT_EQ(world.Prefs().GetString(keys::kRemoveAds, ""), "true");
}

// Each panel operation shows its panel, hides the ones it names, and only then plays its state, then the click.
TEST_F(MainMenuTest, EachPanelOperationShowsItsPanelHidesTheOthersAndPlaysItsState)
{
    Load();
    struct Case {
        const char* button;
        const char* shown;
        std::vector<const char*> hidden;
        const char* state;
    };
    // Each row lists every panel that its button may switch. A panel changed beyond the row adds
    // one "active" event too many and fails the comparison at the end.
    const Case cases[] = {
        {"openOptions", "MainOptionsPanel", {"StartGameOptionsPanel", "ReconfigPanel"}, "buttonTweenAnims_on"},
        {"openStartGameOptions", "StartGameOptionsPanel", {"MainOptionsPanel", "ReconfigPanel"}, "buttonTweenAnims_on"},
        {"openReconfig", "ReconfigPanel", {"MainOptionsPanel", "StartGameOptionsPanel"}, "OptTweenAnim_off"},
        {"openOptions_Game", "GamePanel", {"ControlsPanel", "GfxPanel", "LoadGamePanel"}, "OptTweenAnim_on"},
        {"openOptions_Controls", "ControlsPanel", {"GamePanel", "GfxPanel", "LoadGamePanel"}, "OptTweenAnim_on"},
        {"openOptions_Gfx", "GfxPanel", {"GamePanel", "ControlsPanel", "LoadGamePanel"}, "OptTweenAnim_on"},
        {"openContinue_Load", "LoadGamePanel", {"GamePanel", "ControlsPanel", "GfxPanel"}, "OptTweenAnim_on"},
        {"openMoreGames", "moreGamesPanel", {"MainOptionsPanel", "ReconfigPanel"}, "OpenMoreGames"},
        {"back_options", nullptr, {}, "buttonTweenAnims_off"},
        {"back_options_panels", nullptr, {}, "OptTweenAnim_off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Every panel the case names starts the other way round, so each change is seen.
        if (c.shown != nullptr) {
            world.Find(c.shown, true)->SetActive(false);
        }
        for (const char* hidden : c.hidden) {
            world.Find(hidden, true)->SetActive(true);
        }
        // Taken after the panels were set up, so the switches made by the test itself are not
        // counted as the button's.
        std::size_t before = TimelineLines().size();
        ASSERT_TRUE(Click(c.button));
        if (c.shown != nullptr) {
            EXPECT_TRUE(world.Find(c.shown, true)->ActiveSelf());
        }
        for (const char* hidden : c.hidden) {
            EXPECT_FALSE(world.Find(hidden, true)->ActiveSelf()) << hidden;
        }
        std::vector<std::string> order;
        for (std::size_t i = before; i < TimelineLines().size(); ++i) {
            const std::string& line = TimelineLines()[i];
            if (line.find(R"("ev":"active")") != std::string::npos) {
                order.emplace_back("active");
            } else if (line.find(R"("ev":"anim")") != std::string::npos) {
                // The closing quote is part of the search, so a longer state name that merely
                // begins with the expected one does not match.
                EXPECT_NE(line.find(std::string(R"("state":")") + c.state + "\""), std::string::npos) << line;
                order.emplace_back("anim");
            } else if (line.find(R"("ev":"sound","name":"Click")") != std::string::npos) {
                order.emplace_back("click");
            }
        }
        // One "active" for the panel shown and one for each panel hidden: "openOptions" gives
        // three, then "anim" and "click". The two back buttons switch no panel and give just the
        // last two. Comparing whole lists checks the number and the order together.
        std::vector<std::string> expected(c.shown != nullptr ? 1 + c.hidden.size() : 0, "active");
        expected.emplace_back("anim");
        expected.emplace_back("click");
        EXPECT_EQ(order, expected);
    }
}

TEST_F(MainMenuTest, NewGameOpensTheLevelListOrLoadsItsSceneAndAlwaysDropsTheSlot)
{
    Load();
    // A slot left from an earlier loaded game must not carry over into a new one, so a value is
    // planted for the click to remove.
    world.Prefs().SetInt(keys::kSlotLoaded, 2);
    ASSERT_TRUE(Click("newGame"));
    EXPECT_NE(world.Find("LevelSelectMenu"), nullptr);
    EXPECT_FALSE(world.Prefs().HasKey(keys::kSlotLoaded));
    // Long enough to show that opening the list does not start a scene change by itself.
    Advance(2.0);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), scenes::kMainMenu);

    // Without a level list the menu's own scene goes through the loading screen.
    world.Destroy(*menu->GetComponent<LevelSelectManager>());
    // Only the level list component is destroyed, not the menu object that holds it, so the
    // controller is still there for the call below.
    Step();
    // Planted again, because the first click already removed the key and the check below would
    // otherwise pass without any work being done.
    world.Prefs().SetInt(keys::kSlotLoaded, 2);
    menu->newGame();
    EXPECT_FALSE(world.Prefs().HasKey(keys::kSlotLoaded));
    EXPECT_EQ(world.Prefs().GetString(keys::kSceneToLoad, ""), menu->newGameSceneName);
    ASSERT_TRUE(AdvanceUntil([&] { return world.Scenes().ActiveSceneName() == scenes::kLoadingScreen; }, 3.0));
}

} // namespace
} // namespace dz
