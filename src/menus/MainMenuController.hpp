#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace dz {

class Animator;
class Button;
class GameObject;
class Text;
class World;

// The main menu's root controller: its popup (a two-button confirmation and a one-button notice on the same
// widgets), the outbound links, the remove-ads offer, the quit confirmation, the option panels and a new game.
// Owned by the menu's root object, next to the menu animator and, when the menu has one, the level list.
class MainMenuController : public Component {
  public:
    Ref<Animator> anim;
    std::string newGameSceneName;
    int quickSaveSlotID = 0;
    Ref<GameObject> MainOptionsPanel;
    Ref<GameObject> StartGameOptionsPanel;
    Ref<GameObject> moreGamesPanel;
    Ref<GameObject> ReconfigPanel;
    Ref<GameObject> GamePanel;
    Ref<GameObject> ControlsPanel;
    Ref<GameObject> GfxPanel;
    Ref<GameObject> LoadGamePanel;
    Ref<Text> detailText;
    Ref<Button> AcceptButton;
    // Its object carries the label the popup sets.
    Ref<Button> DenyButton;

    void Awake() override;
    void Start() override;

    void ShowPopUp(const std::string& details, std::function<void()> toPerform);
    void ShowOneButtonPopUp(const std::string& details, const std::string& buttonText);
    void DismisPopUp();

    void RateUs();
    void PrivacyPolicy();
    void MoreGames();
    void Quit();
    void RemoveAds();
    void OnSuccessWatchedAd();
    // The reward itself, as the ad manager runs it: one fewer ad to watch, and none at all after the last.
    static void RemoveAdsReward(World& world);

    void openOptions();
    void openStartGameOptions();
    void openReconfig();
    void openOptions_Game();
    void openOptions_Controls();
    void openOptions_Gfx();
    void openContinue_Load();
    void openMoreGames();
    void back_options();
    void back_options_panels();
    void CloseMoreGames() {}
    void playHoverClip() {}

    void ShowAD();
    void playClickSound();
    void newGame();

  private:
    void Play(std::string_view state);
    void Switch(Ref<GameObject>& shown, Ref<GameObject>& hiddenA, Ref<GameObject>& hiddenB, Ref<GameObject>* hiddenC,
                std::string_view state);
    void SetDenyLabel(const std::string& label);
    void ClearButtons();
    // The text, the deny button's dismissal, the click and the popup's state, shared by both kinds of popup.
    void OpenPopUp(const std::string& details);
};

} // namespace dz
