#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

#include <deque>
#include <string>

namespace dz {

class Animator;
class EventSystem;
class GameObject;
class World;

// The menu's screen moves: each button plays one transition state of the menu animator and a click. Also starts
// a new game, plays the menu's start sound and moves keyboard focus after a short delay. Owned by the menu's
// root object; the screen shown is the animator's business, not this controller's.
class MenuNavigationController : public Component {
  public:
    static constexpr float kFocusDelay = 0.25f;

    Ref<Animator> MenuButtonsAnimator;
    std::string newGameSceneName;
    int quickSaveSlotID = 0;
    bool UseLevelSelectMenu = true;
    std::string MainMenuToStartMenu = "MainMenuToStartMenu";
    std::string StartMenuToMainMenu = "StartMenuToMainMenu";
    std::string StartMenuToLevelSelectMenu = "StartMenuToLevelSelectMenu";
    std::string LevelSelectMenuToStartMenu = "LevelSelectMenuToStartMenu";
    std::string StartMenuToLoadSlotMenu = "StartMenuToLoadSlotMenu";
    std::string LoadSlotMenuToStartMenu = "LoadSlotMenuToStartMenu";
    std::string MainMenuToCharMenu = "MainMenuToCharMenu";
    std::string CharMenuToMainMenu = "CharMenuToMainMenu";
    std::string MainMenuToOptionsMenu = "MainMenuToOptionsMenu";
    std::string OptionsMenuToMainMenu = "OptionsMenuToMainMenu";
    std::string OptionsMenuToGameplayMenu = "OptionsMenuToGameplayMenu";
    std::string GameplayMenuToOptionsMenu = "GameplayMenuToOptionsMenu";
    std::string OptionsMenuToGraphicsMenu = "OptionsMenuToGraphicsMenu";
    std::string GraphicsMenuToOptionsMenu = "GraphicsMenuToOptionsMenu";
    std::string ButtonClickSFX = "Click";
    std::string MainMenuSFX;
    Ref<EventSystem> eventSystem;

    void Start() override;

    void FromMainMenuToStartMenu();
    void FromStartMenuToMainMenu();
    void FromStartMenuToNewGame();
    void FromLevelSelectMenuToStartMenu();
    void FromStartMenuToLoadSlotMenu();
    void FromLoadSlotMenuToStartMenu();
    void FromMainMenuToCharMenu();
    void FromCharMenuToMainMenu();
    void FromMainMenuToOptionsMenu();
    void FromOptionsMenuToMainMenu();
    void FromOptionsMenuToGameplayMenu();
    void FromGameplayMenuToOptionsMenu();
    void FromOptionsMenuToGraphicsMenu();
    void FromGraphicsMenuToOptionsMenu();

    void ChangeSelectedGameobject(GameObject* object);
    void QuitGame();
    void PlayClickSound();
    // The click the navigation plays, for the screens that share it; nothing without a sound player.
    static void PlayButtonClick(World& world);

  private:
    struct FocusRequest {
        double at = 0.0;
        Ref<GameObject> object;
    };
    void Move(const std::string& state);
    Sequence Focus();

    // Focus requests not yet due, oldest first: each takes effect its delay after it was made, in order.
    std::deque<FocusRequest> focusRequests_;
};

} // namespace dz
