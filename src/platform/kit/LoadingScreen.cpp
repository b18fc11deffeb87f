/*
 * Carries a scene choice from the preferences to an activated scene. Start runs Load as a sequence
 * spread over frames: it settles the scene name and picture, begins a background load held short
 * of activation, requests any slot restore, and then updates the bar each frame until the scene
 * may take over.
 */
#include "platform/kit/LoadingScreen.hpp"

#include "platform/core/World.hpp"
#include "platform/kit/SaveGameSystem.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Image.hpp"

namespace dz {

void LoadingScreen::Start()
{
    StartSequence(&LoadingScreen::Load);
}

float LoadingScreen::Progress() const
{
    return load_ ? load_->Progress() : 0.0f;
}

Sequence LoadingScreen::Load()
{
    World& world = GetWorld();
    PreferenceStore& prefs = world.Prefs();
    if (handoff.sceneToLoadKey.empty() || handoff.slotLoadedKey.empty() || handoff.fallbackScene.empty() ||
        !handoff.freshStartSlot) {
        GetLog().Error("Loading screen: the game set no loading keys (scene key, slot key, fallback scene, "
                       "fresh-start slot); nothing is loaded");
        co_return;
    }
    const std::string& mainMenu = handoff.fallbackScene;
    sceneName_ = prefs.GetString(handoff.sceneToLoadKey);
    // Deleted once read, so a later visit without a new choice goes to the fallback scene.
    prefs.DeleteKey(handoff.sceneToLoadKey);
    if (sceneName_.empty()) {
        sceneName_ = mainMenu;
    } else if (world.Scenes().IndexOf(sceneName_) < 0) {
        GetLog().Error("Loading screen: no scene named '" + sceneName_ + "', loading " + mainMenu);
        sceneName_ = mainMenu;
    }
    picture_ = defaultImage;
    for (const SceneSpecificLoading& record : sceneImages) {
        if (record.sceneName == sceneName_) {
            picture_ = record.loadingImage;
            break;
        }
    }
    if (Image* image = loadingPicture.Get()) {
        image->sprite = picture_;
    }
    load_ = world.Scenes().LoadSceneAsync(sceneName_);
    // Held back so the new scene cannot take over before the restore is requested and the minimum
    // time has passed.
    load_->allowSceneActivation = false;
    // The fallback scene never gets a restore, whatever the slot key holds.
    if (sceneName_ != mainMenu) {
        int slot = prefs.GetInt(handoff.slotLoadedKey, 0);
        if (slot != *handoff.freshStartSlot) {
            SaveGameSystem::Of(world).RequestRestore(slot);
        }
    }
    double shownUntil = Time().Time() + static_cast<double>(minimumShowTime);
    // Both conditions must be met: with minimumShowTime 0.5, a load that reaches 0.9 after 0.2
    // seconds still waits out the other 0.3.
    while (load_->Progress() < 0.9f || Time().Time() < shownUntil) {
        ShowProgress();
        co_await NextFrame();
    }
    ShowProgress();
    load_->allowSceneActivation = true;
}

void LoadingScreen::ShowProgress()
{
    if (Image* bar = progressBar.Get()) {
        bar->SetFillAmount(load_ ? load_->Progress() : 0.0f);
    }
}

} // namespace dz
