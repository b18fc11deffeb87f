/*
 * Puts words on buttons that were built without any, by looking up each button's object name in a
 * fixed table. It has to run after a scene's builder, since it reaches only buttons that already
 * exist; RegisterScenes wraps every scene's build function that way.
 */
#include "content/Captions.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "shared/names/AdDemo.hpp"
#include "shared/names/BattleRoyale.hpp"
#include "shared/names/Campaign.hpp"
#include "shared/names/Levels.hpp"
#include "shared/names/MainMenu.hpp"

#include <string_view>
#include <vector>

namespace dz::content {

namespace {

namespace levels = names::levels;
namespace br = names::battle_royale;
namespace menu = names::main_menu;
namespace ad_demo = names::ad_demo;

struct Caption {
    std::string_view name;
    const char* words;
};

// One table serves all scenes. Words may repeat, as "Close" and "Back" do, but a name repeated in
// a later row would have no effect, because the search stops at the first match.
constexpr Caption kCaptions[] = {
    {levels::kFireButton, "Fire"},
    {levels::kReloadButton, "Reload"},
    {levels::kPickUpButton, "Pick up"},
    {levels::kObjectiveButton, "Objective"},
    {br::kJumpButton, "Jump"},
    {br::kParachuteButton, "Parachute"},
    {levels::kOpenPauseMenu, "Pause"},
    {levels::kClosePauseMenu, "Close"},
    {levels::kRestartButton, "Restart"},
    {levels::kMainMenuButton, "Main menu"},
    {levels::kNextButton, "Next level"},
    {levels::kHideMenus, "Back"},
    {levels::kCloseLoadGame, "Close"},
    {levels::kSkipVideo, "Skip"},
    {names::campaign::kDismisPopUp, "OK"},
    {menu::kShowStartDetail, "Achievements"},
    {menu::kOnBackButtonClick, "Back"},
    {menu::kAcceptButton, "YES"},
    {ad_demo::kOnClickInter, "Show an interstitial"},
    {ad_demo::kOnClickRewarded, "Show a rewarded video"},
    {ad_demo::kShowBannerLow, "Small banner"},
    {ad_demo::kShowBannerMedium, "Medium banner"},
    {ad_demo::kShowLargeBanner, "Large banner"},
    {ad_demo::kHideLargeBanner, "Hide banner"},
};

} // namespace

void CaptionButtons(World& world)
{
    std::vector<Button*> buttons;
    world.FindObjectsOfType<Button>(buttons, true);
    for (Button* button : buttons) {
        // Words set by the builder win over the table, and a second run leaves finished buttons
        // alone.
        if (!button->caption.empty()) {
            continue;
        }
        // A button whose name has no row stays blank, so a new button without its own text needs a
        // row here.
        for (const Caption& c : kCaptions) {
            if (c.name == button->gameObject().Name()) {
                button->caption = c.words;
                break;
            }
        }
    }
}

} // namespace dz::content
