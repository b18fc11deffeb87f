/*
 * Fills one entry of the level list from the values it is handed and, on a press, stores the
 * chosen scene and game mode before fading to the loading scene. setLevelItem has to run first,
 * since loadThisLevel reads the lock, the scene and even the shown name it left behind.
 */
#include "menus/LevelSelectItem.hpp"

#include "ads/AdsManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "shared/Fader.hpp"
#include "shared/PrefKeys.hpp"

namespace dz {

void LevelSelectItem::setLevelItem(const Sprite& picture, int number, const std::string& name, bool hasSubName,
                                   const std::string& subName, const std::string& sceneToLoad, bool locked)
{
    if (Image* image = LevelImage.Get()) {
        image->sprite = picture;
    }
    if (Text* text = levelCount.Get()) {
        text->SetText(std::to_string(number));
    }
    if (Text* text = levelName.Get()) {
        text->SetText(name);
    }
    if (Text* text = levelSubName.Get()) {
        if (hasSubName) {
            text->SetText(subName);
        } else {
            text->gameObject().SetActive(false);
        }
    }
    levelToLoad = sceneToLoad;
    isLocked = locked;
    if (GameObject* icon = lockIcon.Get()) {
        icon->SetActive(locked);
    }
}

void LevelSelectItem::loadThisLevel()
{
    // Even a locked entry is a chance to show an interstitial.
    if (AdsManager* ads = AdsManager::Instance(GetWorld()).Get()) {
        ads->ShowInterstitial();
    }
    if (isLocked) {
        return;
    }
    Text* name = levelName.Get();
    // The mode is read back from the label on screen, so a missing name widget or a name that
    // differs by a single letter gives the campaign.
    bool battleRoyale = name != nullptr && name->GetText() == keys::kBattleRoyaleMode;
    Prefs().SetString(keys::kGameMode, battleRoyale ? keys::kBattleRoyaleMode : keys::kCampaignMode);
    // Mode and scene are both stored before the fade is asked for, so neither can lag behind the
    // scene change.
    Prefs().SetString(keys::kSceneToLoad, levelToLoad);
    if (Fader* fader = GetWorld().FindObjectOfType<Fader>()) {
        fader->FadeIntoLevel(std::string(scenes::kLoadingScreen));
    }
}

} // namespace dz
