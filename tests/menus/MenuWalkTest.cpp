/*
 * Goes through the real main menu by taps alone and checks on the way that the buttons shown can
 * be pressed. Tap presses a button and waits out the fades, and Screen then checks the screen that
 * has come up. The order of the taps is the route itself: each one needs a button on the screen
 * that the tap before it opened, so a step taken out or moved breaks those after it. The first
 * test goes round the screens and back to the main one, and the second covers the remove-ads
 * offer.
 */
#include "content/BuildList.hpp"
#include "platform/core/World.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "shared/PrefKeys.hpp"
#include "support/Finger.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz {
namespace {

// The real main menu walked as a player walks it, by finger only: every screen it can show, and on each one every
// button shown must be one a finger can press, where the window draws it.
class MenuWalkTest : public test::WorldFixture {
  protected:
    // With firstStart false the rate key is set before the scene loads; with true the store stays
    // as it is. Both tests here pass false.
    void Load(bool firstStart)
    {
        if (!firstStart) {
            world.Prefs().SetInt(keys::kRate, 1);
        }
        content::RegisterScenes(world);
        world.Scenes().LoadScene(std::string(scenes::kMainMenu));
        // The menu opens, and its opening fade ends.
        Advance(1.5);
    }
    // A press, then long enough for the screens' fades to end.
    void Tap(const char* name)
    {
        // When the tap fails, the ASSERT returns from Tap before the wait, but the test itself
        // goes on to its next line.
        ASSERT_TRUE(test::Tapped(world, name));
        Advance(1.5);
    }
    // Checks the screen as it stands and moves nothing. mustShow lists buttons that have to be
    // there, and modalBackdrops names the object a popup lays over the screen behind it. The trace
    // adds the screen's name to a failure.
    void Screen(const char* which, const std::vector<std::string>& mustShow,
                const std::vector<std::string>& modalBackdrops = {})
    {
        SCOPED_TRACE(which);
        test::ExpectShownButtonsTappable(world, mustShow, modalBackdrops);
    }
};

TEST_F(MenuWalkTest, EveryScreenOffersOnlyButtonsAFingerCanPress)
{
    Load(false);
    // Kept in a variable because the main screen is checked three times: on opening, after the
    // start screens and at the end. Coming back must bring the same buttons.
    const std::vector<std::string> mainScreen = {"newGame",
                                                 "FromMainMenuToStartMenu",
                                                 "FromMainMenuToCharMenu",
                                                 "FromMainMenuToOptionsMenu",
                                                 "Quit",
                                                 "RateUs",
                                                 "RemoveAds",
                                                 "MoreGames",
                                                 "PrivacyPolicy",
                                                 "OnClick",
                                                 "ShowStartDetail"};
    Screen("main screen", mainScreen);

    Tap("FromMainMenuToStartMenu");
    Screen("start screen", {"FromStartMenuToNewGame", "FromStartMenuToLoadSlotMenu", "FromStartMenuToMainMenu"});
    Tap("FromStartMenuToNewGame");
    Screen("card browser", {"ChangeLevel", "PlayLevel", "FromLevelSelectMenuToStartMenu"});
    Tap("ChangeLevel");
    Screen("card browser, next card", {"ChangeLevel", "PlayLevel", "FromLevelSelectMenuToStartMenu"});
    Tap("FromLevelSelectMenuToStartMenu");
    Tap("FromStartMenuToLoadSlotMenu");
    Screen("load slots", {"FromLoadSlotMenuToStartMenu"});
    Tap("FromLoadSlotMenuToStartMenu");
    Tap("FromStartMenuToMainMenu");
    Screen("main screen again", mainScreen);

    Tap("FromMainMenuToCharMenu");
    Screen("character select", {"SelectNextCharacter", "SelectCharacter", "FromCharMenuToMainMenu"});
    Tap("SelectNextCharacter");
    Tap("FromCharMenuToMainMenu");

    Tap("FromMainMenuToOptionsMenu");
    Screen("options", {"FromOptionsMenuToGameplayMenu", "FromOptionsMenuToGraphicsMenu", "FromOptionsMenuToMainMenu"});
    // The two settings screens are both reached from options, so the walk has to return there
    // before it can open the second.
    Tap("FromOptionsMenuToGameplayMenu");
    Screen("gameplay settings", {"FromGameplayMenuToOptionsMenu"});
    Tap("FromGameplayMenuToOptionsMenu");
    Tap("FromOptionsMenuToGraphicsMenu");
    Screen("graphics settings", {"FromGraphicsMenuToOptionsMenu"});
    Tap("FromGraphicsMenuToOptionsMenu");
    Tap("FromOptionsMenuToMainMenu");

    Tap("ShowStartDetail");
    Screen("achievements", {"OnBackButtonClick"});
    Tap("OnBackButtonClick");

    Tap("newGame");
    Screen("level list", {"Level 1", "Level 2", "closeLevelSelect", "moreMissionOpen"});
    // No list can be had here (the build's address never resolves): the notice says so, over the list.
    Tap("moreMissionOpen");
    Screen("more missions notice", {"DenyButton"}, {"PopUp"});
    Tap("DenyButton");
    Screen("level list after the notice", {"Level 1", "Level 2", "closeLevelSelect", "moreMissionOpen"});
    Tap("closeLevelSelect");
    Screen("main screen at the end", mainScreen);
}

TEST_F(MenuWalkTest, ThePopupsOfferTheirButtonsAndKeepTheFingerFromTheScreenBehind)
{
    Load(false);
    Tap("RemoveAds");
    Screen("remove-ads offer", {"AcceptButton", "DenyButton"}, {"PopUp"});
    Tap("DenyButton");
    // Two buttons are enough to show that the offer no longer covers the main screen.
    Screen("main screen after the offer", {"newGame", "RemoveAds"});
}

} // namespace
} // namespace dz
