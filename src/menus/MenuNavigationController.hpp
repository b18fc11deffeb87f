#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "shared/names/MainMenu.hpp"
#include "shared/names/Sounds.hpp"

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
    std::string MainMenuToStartMenu{names::main_menu::kMainMenuToStartMenuState};
    std::string StartMenuToMainMenu{names::main_menu::kStartMenuToMainMenuState};
    std::string StartMenuToLevelSelectMenu{names::main_menu::kStartMenuToLevelSelectMenuState};
    std::string LevelSelectMenuToStartMenu{names::main_menu::kLevelSelectMenuToStartMenuState};
    std::string StartMenuToLoadSlotMenu{names::main_menu::kStartMenuToLoadSlotMenuState};
    std::string LoadSlotMenuToStartMenu{names::main_menu::kLoadSlotMenuToStartMenuState};
    std::string MainMenuToCharMenu{names::main_menu::kMainMenuToCharMenuState};
    std::string CharMenuToMainMenu{names::main_menu::kCharMenuToMainMenuState};
    std::string MainMenuToOptionsMenu{names::main_menu::kMainMenuToOptionsMenuState};
    std::string OptionsMenuToMainMenu{names::main_menu::kOptionsMenuToMainMenuState};
    std::string OptionsMenuToGameplayMenu{names::main_menu::kOptionsMenuToGameplayMenuState};
    std::string GameplayMenuToOptionsMenu{names::main_menu::kGameplayMenuToOptionsMenuState};
    std::string OptionsMenuToGraphicsMenu{names::main_menu::kOptionsMenuToGraphicsMenuState};
    std::string GraphicsMenuToOptionsMenu{names::main_menu::kGraphicsMenuToOptionsMenuState};
    std::string ButtonClickSFX{names::sounds::kClick};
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
