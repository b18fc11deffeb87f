/*
 * Runs the pausing views through one pair of methods: OpenView hides the canvases and slows the
 * clock, CloseView brings both back. allUI records which canvases to show again, isOpen says
 * whether that record is in force, and openView_ tells the keys which view is up. A view opened
 * over another replaces openView_ but keeps the record, so one close returns straight to the
 * match. Match code that switches a canvas meanwhile goes through SetActiveBehindViews, which
 * edits the record. The load view stays outside all this and only plays animator states.
 */
#include "hud/UIController.hpp"

#include "ads/AdsManager.hpp"
#include "ads/BannerManager.hpp"
#include "hud/PauseMenuOptions.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/SoundPlayer.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/kit/LoadSlot.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/video/VideoPlayer.hpp"
#include "shared/GameSounds.hpp"
#include "shared/PrefKeys.hpp"
#include "shared/names/Levels.hpp"
#include "shared/names/Sounds.hpp"

#include <string_view>

namespace dz {

namespace {
namespace levels = names::levels;
// The canvases that opening a view leaves on: the fade cover and the ad overlay.
constexpr std::string_view kFaderCanvas = levels::kFader;
constexpr std::string_view kAdLoaderCanvas = levels::kAdLoader;
} // namespace

void UIController::Awake()
{
    if (AdsManager* ads = AdsManager::Instance(GetWorld()).Get()) {
        ads->ShowBanner();
    }
    // Gives the click and hover sounds a player to go through; one already in the world is kept.
    if (SoundPlayer::Instance(GetWorld()) == nullptr) {
        SoundPlayer::FindOrCreate(GetWorld(), &SoundPlayerTemplate);
    }
}

void UIController::Update()
{
    if (usingOtherPlayerKit) {
        return;
    }
    GameObject* save = saveMenu.Get();
    bool saveOpen = save != nullptr && save->ActiveInHierarchy();
    Input& input = Input::Of(GetWorld());
    // Applied again each frame, and ahead of the return below, which would otherwise skip it while
    // the save menu is showing.
    if (forceCursorOnWhilePause && (isOpen || saveOpen)) {
        input.SetCursorVisible(true);
        input.SetCursorLocked(false);
    }
    if (saveOpen || !openPMenu) {
        return;
    }
    // A key whose view is not the one open does nothing: closing another view's way would restore the match
    // under a view that stays on screen.
    if (input.GetKeyDown(Key::Escape)) {
        if (!isOpen) {
            openPauseMenu();
        } else if (EscapeCloses()) {
            // Serves the save view too: CloseView restores the same record whichever view is on
            // top, so Save Game opened from the pause menu goes back to the match in one press.
            closePauseMenu();
        }
    } else if (input.GetKeyDown(Key::End)) {
        if (!isOpen) {
            openGameOver();
        } else if (EndCloses()) {
            closeGameOver();
        }
    }
}

void UIController::OnDestroy()
{
    // Leaving the scene from a view: what survives the load (the achievements' notice canvas) must not stay
    // switched off by a view that no longer exists. The scene's own canvases already read as gone.
    if (!isOpen) {
        return;
    }
    for (const Ref<Canvas>& canvas : allUI) {
        if (Canvas* c = canvas.Get()) {
            c->gameObject().SetActive(true);
        }
    }
    allUI.clear();
}

void UIController::OpenView(View view, std::string_view state)
{
    if (view == View::GameOver) {
        if (BannerManager* banners = BannerManager::instance(GetWorld()).Get()) {
            GetLog().Info("BM here");
            banners->ShowLargeBanner();
        }
    }
    std::vector<Canvas*> active;
    GetWorld().FindObjectsOfType(active);
    // A view opened from a view (Save Game from the pause menu) keeps the first list: the canvases active now
    // are the first view's, and restoring those would leave the match's own off for good.
    if (!isOpen) {
        // The last close leaves its list in place, so it is emptied here before the new one is
        // taken.
        allUI.clear();
        for (Canvas* canvas : active) {
            allUI.emplace_back(*canvas);
        }
    }
    for (Canvas* canvas : active) {
        const std::string& name = canvas->gameObject().Name();
        if (name != kFaderCanvas && name != kAdLoaderCanvas) {
            canvas->gameObject().SetActive(false);
        }
    }
    if (GameObject* save = saveMenu.Get()) {
        save->SetActive(false);
    }
    // Comes after the hiding loop, which would otherwise switch off a canvas on the menu object
    // itself.
    if (view == View::Pause) {
        if (GameObject* menu = pauseMenu.Get()) {
            menu->SetActive(true);
        }
    }
    playClickSound();
    if (auto* animator = GetComponent<Animator>()) {
        animator->Play(state);
    }
    if (!usingOtherPlayerKit) {
        // A real second now moves the game clock by 0.0001 s, so a 5 s wait on that clock would
        // last 50,000 real seconds, nearly 14 hours.
        GetWorld().SetTimeScale(kPausedTimeScale);
    }
    // Set before onPause, so that a listener calling SetActiveBehindViews edits the record instead
    // of showing a canvas over the view.
    isOpen = true;
    openView_ = view;
    if (view == View::Pause) {
        if (auto* options = GetComponent<PauseMenuOptions>()) {
            options->Init();
        }
    }
    onPause.Invoke();
    BlurOff();
    if (view == View::Pause) {
        if (BannerManager* banners = BannerManager::instance(GetWorld()).Get()) {
            banners->ShowLargeBanner();
        }
        if (AdsManager* ads = AdsManager::Instance(GetWorld()).Get()) {
            ads->ShowInterstitial();
        }
    }
}

void UIController::CloseView(std::string_view state)
{
    for (const Ref<Canvas>& canvas : allUI) {
        // A canvas destroyed while the view was open reads as null and is passed over.
        if (Canvas* c = canvas.Get()) {
            c->gameObject().SetActive(true);
        }
    }
    if (!usingOtherPlayerKit) {
        GetWorld().SetTimeScale(1.0f);
    }
    playClickSound();
    if (auto* animator = GetComponent<Animator>()) {
        animator->Play(state);
    }
    // Cleared before onUnpause, so that a listener's SetActiveBehindViews call acts on the object
    // directly.
    isOpen = false;
    onUnpause.Invoke();
    BlurOff();
}

// Switches the object at once when it has no canvas, no view is open, another kit does the
// pausing, or it is one of the two canvases that views leave on. Otherwise the record changes: a
// HUD switched off under the pause menu loses its entry and stays off after the close, and one
// switched on gains an entry and appears only then.
void UIController::SetActiveBehindViews(World& world, GameObject& object, bool active)
{
    Canvas* canvas = object.GetComponent<Canvas>();
    UIController* ui = canvas != nullptr ? world.FindObjectOfType<UIController>() : nullptr;
    const std::string& name = object.Name();
    if (ui == nullptr || !ui->isOpen || ui->usingOtherPlayerKit || name == kFaderCanvas || name == kAdLoaderCanvas) {
        object.SetActive(active);
        return;
    }
    // Removed in both cases first, so that switching the same canvas on twice leaves one entry,
    // not two.
    std::erase_if(ui->allUI, [canvas](const Ref<Canvas>& kept) { return kept.Get() == canvas; });
    if (active) {
        ui->allUI.emplace_back(*canvas);
    } else {
        object.SetActive(false);
    }
}

void UIController::openPauseMenu()
{
    OpenView(View::Pause, levels::kOpenPauseMenuState);
}
void UIController::closePauseMenu()
{
    CloseView(levels::kClosePauseMenuState);
}
void UIController::openGameOver()
{
    OpenView(View::GameOver, levels::kGameOverOpenState);
}
void UIController::closeGameOver()
{
    CloseView(levels::kGameOverCloseState);
}
void UIController::openObjective()
{
    OpenView(View::Objective, levels::kOpenObjectiveState);
}
void UIController::closeObjective()
{
    CloseView(levels::kCloseObjectiveState);
}
void UIController::SaveGame()
{
    OpenView(View::Save, levels::kSaveGameOpenState);
}

// Does not touch isOpen, the clock or the canvas record, so closeLoadGame has nothing to restore.
// The slots are initialised again at each opening.
void UIController::openLoadGame()
{
    if (auto* animator = GetComponent<Animator>()) {
        animator->Play(levels::kLoadGameOpenState);
    }
    for (const Ref<LoadSlot>& row : loadSlots) {
        if (LoadSlot* slot = row.Get()) {
            slot->Init();
        }
    }
}

void UIController::closeLoadGame()
{
    if (auto* animator = GetComponent<Animator>()) {
        animator->Play(levels::kLoadGameCloseState);
    }
}

// Only hides the two objects; a view that is open stays open as far as isOpen, the clock and the
// keys are concerned.
void UIController::hideMenus()
{
    if (GameObject* save = saveMenu.Get()) {
        save->SetActive(false);
    }
    if (GameObject* menu = pauseMenu.Get()) {
        menu->SetActive(false);
    }
}

void UIController::goToMainMenu()
{
    if (AdsManager* ads = AdsManager::Instance(GetWorld()).Get()) {
        ads->ShowInterstitial();
    }
    // Leaving from an open view does not pass through CloseView, so the slowed clock is put back
    // here before the load.
    GetWorld().SetTimeScale(1.0f);
    GetWorld().Scenes().LoadScene(scenes::kMainMenu);
}

void UIController::PlaySound(std::string_view name)
{
    if (SoundPlayer* sounds = SoundPlayer::Instance(GetWorld())) {
        sounds->Play(name);
    }
}

void UIController::playClickSound()
{
    PlaySound(names::sounds::kClick);
}
void UIController::playHoverClip()
{
    PlaySound(names::sounds::kHover);
}

// Ends the briefing without setting kVideoWatched, which is written only when the video reaches
// its end.
void UIController::SkipVideo()
{
    if (auto* video = GetComponent<VideoPlayer>()) {
        video->SetEnabled(false);
    }
    closeObjective();
}

void UIController::UIController_loopPointReached(VideoPlayer& /*player*/)
{
    Prefs().SetInt(keys::kVideoWatched, 1);
    if (auto* video = GetComponent<VideoPlayer>()) {
        video->SetEnabled(false);
    }
    closeObjective();
}

// Called on opening as well as on closing, and does nothing unless useBlur is set and the main
// camera carries an animator.
void UIController::BlurOff()
{
    if (!useBlur) {
        return;
    }
    if (Camera* camera = Camera::Main(GetWorld())) {
        if (auto* animator = camera->GetComponent<Animator>()) {
            animator->Play("BlurOff");
        }
    }
}

} // namespace dz
