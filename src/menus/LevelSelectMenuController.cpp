/*
 * Cycles through the level cards, one per ChangeLevel call, and keeps the scene and mode of the
 * card on screen ready for play. Start counts the cards and shows the opening one; PlayLevel
 * stores what the last ChangeLevel left and fades to the loading scene.
 */
#include "menus/LevelSelectMenuController.hpp"

#include "menus/MenuNavigationController.hpp"
#include "platform/core/World.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "shared/Fader.hpp"
#include "shared/PrefKeys.hpp"

namespace dz {

void LevelSelectMenuController::Start()
{
    _totalLevels = static_cast<int>(AllLevelsData.size());
    // The count must be taken first: with it still at 0, ChangeLevel would wrap at once and the
    // next press would show the same card again.
    ChangeLevel();
}

void LevelSelectMenuController::ChangeLevel()
{
    if (AllLevelsData.empty()) {
        GetLog().Error("The level browser has no levels");
        return;
    }
    // The list is designer data and may have changed since the count was taken: stay inside it.
    int k = _currentSelectedLevelCount;
    if (k < 0 || k >= static_cast<int>(AllLevelsData.size())) {
        k = 0;
    }
    const dz::AllLevelsData& card = AllLevelsData[static_cast<std::size_t>(k)];
    if (Text* title = LevelTitleText.Get()) {
        title->SetText(card.LevelTitle);
    }
    if (Text* description = LevelDescriptionText.Get()) {
        description->SetText(card.LevelDescription);
    }
    if (Image* image = LevelImage.Get()) {
        image->sprite = card.LevelSprite;
    }
    _currentSelectedLevelSceneName = card.SceneToLoad;
    currentSelectedLevelGameMode_ = card.GameMode;
    // With three levels the index runs 0, 1, 2 and then 0 again, as showing card 2 meets k >= 2.
    _currentSelectedLevelCount = k >= _totalLevels - 1 ? 0 : k + 1;
    PlayClickSound();
}

void LevelSelectMenuController::PlayLevel()
{
    // A card without a mode leaves the stored one untouched, so the earlier choice stays in force.
    if (!currentSelectedLevelGameMode_.empty()) {
        Prefs().SetString(keys::kGameMode, currentSelectedLevelGameMode_);
    }
    Prefs().SetString(keys::kSceneToLoad, _currentSelectedLevelSceneName);
    Prefs().SetInt(keys::kSlotLoaded, keys::kFreshSlot);
    if (Fader* fader = GetWorld().FindObjectOfType<Fader>()) {
        fader->FadeIntoLevel(std::string(scenes::kLoadingScreen));
    }
}

void LevelSelectMenuController::PlayClickSound()
{
    MenuNavigationController::PlayButtonClick(GetWorld());
}

} // namespace dz
