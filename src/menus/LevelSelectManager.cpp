/*
 * Builds the level list once from the designer's records and then opens and closes it, and the
 * more-missions panel, by playing animator states. Start either removes the list altogether or has
 * createLevelItem make an entry per record, which InitializeLevelSelectMenu fills, numbers and
 * names. The first entry is remembered on the way, because opening a panel hands keyboard focus to
 * it.
 */
#include "menus/LevelSelectManager.hpp"

#include "ads/AdsManager.hpp"
#include "menus/LevelSelectItem.hpp"
#include "menus/MainMenuController.hpp"
#include "menus/MainMenu_KeyboardController.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/render/EventSystem.hpp"
#include "progression/DynamicMissionScreen.hpp"
#include "shared/names/MainMenu.hpp"
#include "shared/names/Sounds.hpp"

#include <string>

namespace dz {

namespace menu = names::main_menu;

void LevelSelectManager::Start()
{
    if (!hasLevelSelection) {
        // No list in this build of the menu: a new game then starts its scene directly.
        if (GameObject* menu = levelSelectMenu.Get()) {
            GetWorld().Destroy(*menu);
        }
        // The component has to go along with the menu object: MainMenuController's newGame decides
        // between list and direct start by looking for it.
        GetWorld().Destroy(*this);
        return;
    }
    InitializeLevelSelectMenu();
}

void LevelSelectManager::InitializeLevelSelectMenu()
{
    for (std::size_t i = 0; i < levelItemsConfiguration.size(); ++i) {
        LevelSelectItem* item = createLevelItem();
        // The template is the same for each record, so a failure would only repeat; stopping here
        // logs it once and keeps the entries already built.
        if (item == nullptr) {
            return;
        }
        // Copied: building an entry may grow the scene, never this list, but a record is small.
        const LevelItemsConfiguration record = levelItemsConfiguration[i];
        // Players count from one: the record at index 0 is shown as level 1 and the one at index 4
        // as level 5.
        item->setLevelItem(record.levelImage, static_cast<int>(i) + 1, record.levelName, record.hasSubLevel,
                           record.subLevelName, record.levelToLoad, record.isLocked);
        // Entries are told apart as the player reads them, by their number.
        item->gameObject().SetName(std::string(menu::kLevelEntryPrefix) + std::to_string(i + 1));
        if (i == 0) {
            firstItem = item->gameObject();
        }
    }
}

// Returns null when the template is unset or carries no LevelSelectItem, with the reason logged;
// the caller must check.
LevelSelectItem* LevelSelectManager::createLevelItem()
{
    if (!itemTemplate) {
        GetLog().Error("The level list has no item template");
        return nullptr;
    }
    GameObject& entry = GetWorld().Instantiate(itemTemplate);
    if (GameObject* container = levelItemsContainer.Get()) {
        entry.transform().SetParent(&container->transform(), true);
    }
    // Local values are relative to the parent, so they are set after the parenting: the entry then
    // has the container's own scale and starts at its origin.
    entry.transform().SetLocalScale(glm::vec3(1.0f));
    entry.transform().SetLocalPosition(glm::vec3(0.0f));
    LevelSelectItem* item = entry.GetComponent<LevelSelectItem>();
    if (item == nullptr) {
        GetLog().Error("The level list's item template has no LevelSelectItem");
        // The useless copy is removed so that no blank entry stays in the list; item is still null
        // and tells the caller.
        GetWorld().Destroy(entry);
    }
    return item;
}

void LevelSelectManager::openLevelSelect()
{
    Play(menu::kLevelSelectOnState);
    FocusFirstItem();
    PlayClick();
}

void LevelSelectManager::closeLevelSelect()
{
    Play(menu::kLevelSelectOffState);
}

void LevelSelectManager::moreMissionOpen()
{
    if (AdsManager* ads = AdsManager::Instance(GetWorld()).Get()) {
        ads->ShowInterstitial();
    }
    DynamicMissionScreen* missions = GetWorld().FindObjectOfType<DynamicMissionScreen>(true);
    GameObject* container = missions != nullptr ? missions->pnl_MissionItemsContainer.Get() : nullptr;
    // A missing screen, a missing container and an empty container all end in the same notice, and
    // no state is played. The interstitial has been requested by then, whichever way this goes.
    if (container == nullptr || container->Children().empty()) {
        if (MainMenuController* menu = GetWorld().FindObjectOfType<MainMenuController>()) {
            menu->ShowOneButtonPopUp("Unable to load more missions.\nPlease check your internet connection!", "Ok");
        }
        return;
    }
    Play(menu::kMoreMissionOpenState);
    FocusFirstItem();
    PlayClick();
}

void LevelSelectManager::moreMissionClose()
{
    Play(menu::kMoreMissionCloseState);
}

void LevelSelectManager::Play(std::string_view state)
{
    if (Animator* animator = GetComponent<Animator>()) {
        animator->Play(state);
    }
}

void LevelSelectManager::FocusFirstItem()
{
    // Without a keyboard controller on this object, focus is left where it is.
    if (MainMenu_KeyboardController* keyboard = GetComponent<MainMenu_KeyboardController>()) {
        keyboard->SetNextSelectedGameobject(firstItem.Get());
    }
}

void LevelSelectManager::PlayClick()
{
    if (SoundPlayer* sounds = SoundPlayer::Instance(GetWorld())) {
        sounds->Play(names::sounds::kClick);
    }
}

} // namespace dz
