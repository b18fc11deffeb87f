/*
 * Drives the main menu by playing animator states, switching panels and reusing one popup for its
 * prompts. Each prompt hands its action to ShowPopUp, which clears the old listeners, ties the
 * action to accept and leaves OpenPopUp to wire deny, set the text and play the state; a press on
 * either button leads to DismisPopUp. What has to outlast the menu, such as the rating answer, the
 * ads left to watch and the scene to load, goes through the preference store.
 */
#include "menus/MainMenuController.hpp"

#include "ads/AdsManager.hpp"
#include "menus/LevelSelectManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "platform/web/UrlOpener.hpp"
#include "shared/Fader.hpp"
#include "shared/GameSounds.hpp"
#include "shared/PrefKeys.hpp"
#include "shared/StorePages.hpp"
#include "shared/names/MainMenu.hpp"
#include "shared/names/Sounds.hpp"

namespace dz {

namespace menu = names::main_menu;

namespace {

void SetActive(Ref<GameObject>& object, bool active)
{
    if (GameObject* o = object.Get()) {
        o->SetActive(active);
    }
}

} // namespace

void MainMenuController::Awake()
{
    // A sound player that already exists is kept; the template only serves a world that has none.
    if (SoundPlayer::Instance(GetWorld()) == nullptr) {
        SoundPlayer::FindOrCreate(GetWorld(), &SoundPlayerTemplate);
    }
    Input::Of(GetWorld()).SetCursorVisible(true);
}

void MainMenuController::Start()
{
    if (AdsManager* ads = AdsManager::Instance(GetWorld()).Get()) {
        ads->HideBanner();
    }
    anim = GetComponent<Animator>();
    Prefs().SetInt(keys::kQuickSaveSlot, quickSaveSlotID);
    if (Prefs().GetInt(keys::kRate, 0) == 0) {
        // One start in three asks for a rating, until the player has once said yes.
        int draw = Rand().Range(0, 3);
        if (draw == 1) {
            RateUs();
        }
    }
}

void MainMenuController::ShowPopUp(const std::string& details, std::function<void()> toPerform)
{
    // Clearing comes before any listener is added, since it would take the new ones away too.
    ClearButtons();
    if (Button* accept = AcceptButton.Get()) {
        // The one-button notice hides accept on these same widgets, so it has to be shown again
        // here.
        accept->gameObject().SetActive(true);
        // A Ref is captured instead of this because the action may end the menu; Get then gives
        // null and the dismissal is skipped.
        Ref<MainMenuController> self(*this);
        accept->onClick.AddListener([self, action = std::move(toPerform)] {
            if (action) {
                action();
            }
            // Dismissal follows the action, as it removes this very listener from the button.
            if (MainMenuController* menu = self.Get()) {
                menu->DismisPopUp();
            }
        });
    }
    SetDenyLabel("NO");
    OpenPopUp(details);
}

// Expects the buttons to be cleared already: it adds a deny listener without removing earlier
// ones, so a second call without ClearButtons would dismiss twice on one press.
void MainMenuController::OpenPopUp(const std::string& details)
{
    if (Text* text = detailText.Get()) {
        text->SetText(details);
    }
    if (Button* deny = DenyButton.Get()) {
        deny->onClick.AddListener(BindRef(Ref<MainMenuController>(*this), &MainMenuController::DismisPopUp));
    }
    playClickSound();
    Play(menu::kShowPopupState);
}

void MainMenuController::ShowOneButtonPopUp(const std::string& details, const std::string& buttonText)
{
    ClearButtons();
    if (Button* accept = AcceptButton.Get()) {
        // With accept hidden, deny is the only way out, and its label carries the notice's button
        // text.
        accept->gameObject().SetActive(false);
    }
    SetDenyLabel(buttonText);
    OpenPopUp(details);
}

// A popup raised over one still open (the rate prompt of the first frame, then a press on "Quit") replaces it:
// left in place, the old popup's action would run on the new popup's accept instead of its own.
void MainMenuController::ClearButtons()
{
    if (Button* accept = AcceptButton.Get()) {
        accept->onClick.RemoveAllListeners();
    }
    if (Button* deny = DenyButton.Get()) {
        deny->onClick.RemoveAllListeners();
    }
}

void MainMenuController::DismisPopUp()
{
    // The listeners go first, so another press while the closing state plays has nothing left to
    // run.
    ClearButtons();
    playClickSound();
    Play(menu::kDismissPopUpState);
}

void MainMenuController::RateUs()
{
    // The action holds the world and not this menu, so it needs nothing from the controller when
    // it finally runs.
    World* world = &GetWorld();
    ShowPopUp("We value your feedback, please rate your experience! Thank you!", [world] {
        UrlOpener::Of(*world).Open(store::AppDetailsPage(ApplicationIdentifier(*world)));
        // The key records that the store page was asked for; whether a rating followed is not
        // known here.
        world->Prefs().SetInt(keys::kRate, 1);
    });
}

void MainMenuController::PrivacyPolicy()
{
    World* world = &GetWorld();
    ShowPopUp("Would you like to read our privacy policy?",
              [world] { UrlOpener::Of(*world).Open(store::PrivacyPolicyPage()); });
}

void MainMenuController::MoreGames()
{
    World* world = &GetWorld();
    ShowPopUp("Would you like to try more games from our store?",
              [world] { UrlOpener::Of(*world).Open(store::DeveloperPage()); });
}

void MainMenuController::Quit()
{
    World* world = &GetWorld();
    ShowPopUp("Are you sure you want to quit?", [world] { world->Quit(); });
}

void MainMenuController::RemoveAds()
{
    int left = Prefs().GetInt(keys::kAdsLeftRemoveAds, keys::kDefaultAdsLeftRemoveAds);
    // Once the count has reached 0 there is nothing left to offer, and the press is ignored
    // without a popup.
    if (left < 1) {
        return;
    }
    World* world = &GetWorld();
    ShowPopUp("Would you like to watch " + std::to_string(left) + " more ads to remove ads completely?", [world] {
        if (AdsManager* ads = AdsManager::Instance(*world).Get()) {
            // The reward is a static function that takes the world, so it does not depend on this
            // menu still existing when the ad ends.
            ads->ShowRewarded(&MainMenuController::RemoveAdsReward);
        }
    });
}

void MainMenuController::OnSuccessWatchedAd()
{
    RemoveAdsReward(GetWorld());
}

void MainMenuController::RemoveAdsReward(World& world)
{
    // Starting with two ads left, the first reward stores 1 and the second stores 0 and sets the
    // flag. A player with no stored count starts from the same default that RemoveAds shows in its
    // offer.
    int left = world.Prefs().GetInt(keys::kAdsLeftRemoveAds, keys::kDefaultAdsLeftRemoveAds) - 1;
    world.Prefs().SetInt(keys::kAdsLeftRemoveAds, left);
    if (left == 0) {
        // The flag is the text "true", so it has to be read back as a string, unlike the count.
        world.Prefs().SetString(keys::kRemoveAds, "true");
    }
}

// Panels change before the state plays, so the animation starts with the new panel already active.
// hiddenC is a pointer because some callers have only two panels to hide and pass null; unset
// references are skipped.
void MainMenuController::Switch(Ref<GameObject>& shown, Ref<GameObject>& hiddenA, Ref<GameObject>& hiddenB,
                                Ref<GameObject>* hiddenC, std::string_view state)
{
    SetActive(shown, true);
    SetActive(hiddenA, false);
    SetActive(hiddenB, false);
    if (hiddenC != nullptr) {
        SetActive(*hiddenC, false);
    }
    Play(state);
    playClickSound();
}

void MainMenuController::openOptions()
{
    Switch(MainOptionsPanel, StartGameOptionsPanel, ReconfigPanel, nullptr, menu::kButtonTweenOnState);
}
void MainMenuController::openStartGameOptions()
{
    Switch(StartGameOptionsPanel, MainOptionsPanel, ReconfigPanel, nullptr, menu::kButtonTweenOnState);
}
void MainMenuController::openReconfig()
{
    Switch(ReconfigPanel, MainOptionsPanel, StartGameOptionsPanel, nullptr, menu::kOptTweenOffState);
}
void MainMenuController::openOptions_Game()
{
    Switch(GamePanel, ControlsPanel, GfxPanel, &LoadGamePanel, menu::kOptTweenOnState);
}
void MainMenuController::openOptions_Controls()
{
    Switch(ControlsPanel, GamePanel, GfxPanel, &LoadGamePanel, menu::kOptTweenOnState);
}
void MainMenuController::openOptions_Gfx()
{
    Switch(GfxPanel, GamePanel, ControlsPanel, &LoadGamePanel, menu::kOptTweenOnState);
}
void MainMenuController::openContinue_Load()
{
    // The load panel forms one group with the three option panels, and each of the four hides the
    // others.
    Switch(LoadGamePanel, GamePanel, ControlsPanel, &GfxPanel, menu::kOptTweenOnState);
}
void MainMenuController::openMoreGames()
{
    Switch(moreGamesPanel, MainOptionsPanel, ReconfigPanel, nullptr, menu::kOpenMoreGamesState);
}
void MainMenuController::back_options()
{
    // Going back leaves the panels' active flags alone; the next Switch sets those it is given.
    Play(menu::kButtonTweenOffState);
    playClickSound();
}
void MainMenuController::back_options_panels()
{
    Play(menu::kOptTweenOffState);
    playClickSound();
}

void MainMenuController::ShowAD()
{
    if (AdsManager* ads = AdsManager::Instance(GetWorld()).Get()) {
        ads->ShowInterstitial();
    }
}

void MainMenuController::playClickSound()
{
    if (SoundPlayer* sounds = SoundPlayer::Instance(GetWorld())) {
        sounds->Play(names::sounds::kClick);
    }
}

void MainMenuController::newGame()
{
    if (LevelSelectManager* levels = GetComponent<LevelSelectManager>()) {
        levels->openLevelSelect();
    } else {
        Prefs().SetString(keys::kSceneToLoad, newGameSceneName);
        if (Fader* fader = GetWorld().FindObjectOfType<Fader>()) {
            fader->FadeIntoLevel(std::string(scenes::kLoadingScreen));
        }
    }
    // A new game belongs to no save slot, so the mark of an earlier load is dropped on both paths,
    // even when only the list was opened.
    Prefs().DeleteKey(keys::kSlotLoaded);
}

void MainMenuController::Play(std::string_view state)
{
    // The first frame takes the animator; a popup raised before then (the rate prompt) finds it itself.
    if (!anim) {
        anim = GetComponent<Animator>();
    }
    if (Animator* animator = anim.Get()) {
        animator->Play(state);
    }
}

void MainMenuController::SetDenyLabel(const std::string& label)
{
    if (Button* deny = DenyButton.Get()) {
        // The label may sit on the button's own object or below it; the object's own text wins,
        // and with neither the old label stays.
        if (Text* text = deny->GetComponent<Text>()) {
            text->SetText(label);
        } else if (Text* child = deny->GetComponentInChildren<Text>(true)) {
            child->SetText(label);
        }
    }
}

} // namespace dz
