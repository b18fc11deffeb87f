#include "platform/kit/LoadingScreen.hpp"

#include "platform/core/World.hpp"
#include "platform/kit/SaveGameSystem.hpp"
#include "platform/prefs/PreferenceStore.hpp"

namespace dz {

namespace {
constexpr const char* kMainMenu = "MainMenu";
constexpr int kFreshStart = -1;
} // namespace

void LoadingScreen::Start() { StartSequence(&LoadingScreen::Load); }

float LoadingScreen::Progress() const { return load_ ? load_->Progress() : 0.0f; }

Sequence LoadingScreen::Load()
{
    World& world = GetWorld();
    PreferenceStore& prefs = world.Prefs();
    sceneName_ = prefs.GetString("sceneToLoad");
    prefs.DeleteKey("sceneToLoad");
    if (sceneName_.empty()) {
        sceneName_ = kMainMenu;
    } else if (world.Scenes().IndexOf(sceneName_) < 0) {
        GetLog().Error("Loading screen: no scene named '" + sceneName_ + "', loading " + kMainMenu);
        sceneName_ = kMainMenu;
    }
    picture_ = defaultImage;
    for (const SceneSpecificLoading& record : sceneImages) {
        if (record.sceneName == sceneName_) {
            picture_ = record.loadingImage;
            break;
        }
    }
    load_ = world.Scenes().LoadSceneAsync(sceneName_);
    load_->allowSceneActivation = false;
    if (sceneName_ != kMainMenu) {
        int slot = prefs.GetInt("slotLoaded_", 0);
        if (slot != kFreshStart) {
            SaveGameSystem::Of(world).RequestRestore(slot);
        }
    }
    co_await WaitSeconds(minimumShowTime);
    while (load_->Progress() < 0.9f) {
        co_await NextFrame();
    }
    load_->allowSceneActivation = true;
}

} // namespace dz
