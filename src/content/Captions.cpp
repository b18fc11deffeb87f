#include "content/Captions.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"

#include <string_view>
#include <vector>

namespace dz::content {

namespace {

struct Caption {
    std::string_view name;
    const char* words;
};

constexpr Caption kCaptions[] = {
    {"FireButton", "Fire"},
    {"ReloadButton", "Reload"},
    {"PickUpButton", "Pick up"},
    {"ObjectiveButton", "Objective"},
    {"JumpButton", "Jump"},
    {"ParachuteButton", "Parachute"},
    {"openPauseMenu", "Pause"},
    {"closePauseMenu", "Close"},
    {"Restart", "Restart"},
    {"MainMenu", "Main menu"},
    {"Next", "Next level"},
    {"SaveSlot1", "Save in slot 1"},
    {"SaveSlot2", "Save in slot 2"},
    {"SaveSlot3", "Save in slot 3"},
    {"hideMenus", "Back"},
    {"closeLoadGame", "Close"},
    {"SkipVideo", "Skip"},
    {"DismisPopUp", "OK"},
    {"ShowStartDetail", "Achievements"},
    {"OnBackButtonClick", "Back"},
    {"AcceptButton", "YES"},
    {"OnClickInter", "Show an interstitial"},
    {"OnClickRewarded", "Show a rewarded video"},
    {"ShowBannerLow", "Small banner"},
    {"ShowBannerMedium", "Medium banner"},
    {"ShowLargeBanner", "Large banner"},
    {"HideLargeBanner", "Hide banner"},
};

} // namespace

void CaptionButtons(World& world)
{
    std::vector<Button*> buttons;
    world.FindObjectsOfType<Button>(buttons, true);
    for (Button* button : buttons) {
        if (!button->caption.empty()) {
            continue;
        }
        for (const Caption& c : kCaptions) {
            if (c.name == button->gameObject().Name()) {
                button->caption = c.words;
                break;
            }
        }
    }
}

} // namespace dz::content
