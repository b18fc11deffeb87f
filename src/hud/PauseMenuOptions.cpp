/*
 * Fills the pause menu's title and description from a fixed table. Init shows the first row with
 * the options block hidden; each hover then looks its name up and applies that row's text and
 * options flag.
 */
#include "hud/PauseMenuOptions.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/ui/Text.hpp"

#include <string_view>

namespace dz {

namespace {

struct Item {
    std::string_view name;
    std::string_view info;
    bool showsOptions;
};

// Init shows row 0, so the first entry is the default. A name must match the hovered text exactly,
// case and spaces included.
constexpr Item kItems[] = {
    {"Resume", "Resumes the Game.", false},
    {"Options", "Change graphics Options.", true},
    {"Main Menu", "Go back to Main Menu.", false},
    {"Load Game", "Load previously Saved Game.", false},
    {"Save Game", "Save your game progression.", false},
};

} // namespace

void PauseMenuOptions::Init()
{
    if (Text* title = SelectedItemText.Get()) {
        title->SetText(kItems[0].name);
    }
    if (Text* info = SelectedItemInfoText.Get()) {
        info->SetText(kItems[0].info);
    }
    if (GameObject* options = OptionsContainer.Get()) {
        options->SetActive(false);
    }
}

void PauseMenuOptions::OnHoverTextChange(std::optional<std::string> name)
{
    if (Text* title = SelectedItemText.Get()) {
        // The title is written before the lookup, so a name missing from the table still appears
        // while the description and options block keep their last state.
        title->SetText(name ? *name : std::string());
    }
    if (!name) {
        return;
    }
    for (const Item& item : kItems) {
        if (item.name == *name) {
            if (Text* info = SelectedItemInfoText.Get()) {
                info->SetText(item.info);
            }
            if (GameObject* options = OptionsContainer.Get()) {
                options->SetActive(item.showsOptions);
            }
            return;
        }
    }
}

} // namespace dz
