#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/SceneEvent.hpp"

#include <string_view>
#include <vector>

namespace dz {

class Canvas;
class GameObject;
class LoadSlot;
class VideoPlayer;
class World;

// The gameplay scene's views over the match: pause menu, game over (holding the end panel), objective briefing,
// save and load. Opening one hides every other canvas but the fade cover and the ad overlay, slows the game clock
// almost to a stop and plays the view's animator state on its own object; closing undoes it. Also the Escape and
// End keys, the banner when the scene starts and ads when the pause menu opens. One per gameplay scene, on the
// object whose animator holds the views' states.
class UIController : public Component {
  public:
    static constexpr float kPausedTimeScale = 0.0001f;

    bool useBlur = false;
    bool forceCursorOnWhilePause = false;
    Ref<GameObject> saveMenu;
    Ref<GameObject> pauseMenu;
    bool isOpen = false;
    // The canvases the last open found active; the next close shows them again.
    std::vector<Ref<Canvas>> allUI;
    SceneEvent<> onPause;
    SceneEvent<> onUnpause;
    std::vector<Ref<LoadSlot>> loadSlots;
    // Another player layer does the pausing: the clock is left alone and the keys are ignored.
    bool usingOtherPlayerKit = false;
    bool openPMenu = true;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void openPauseMenu();
    void closePauseMenu();
    void openGameOver();
    void closeGameOver();
    void openObjective();
    void closeObjective();
    void SaveGame();
    void openLoadGame();
    void closeLoadGame();

    void hideMenus();
    void goToMainMenu();
    bool canOpen() const { return openPMenu; }
    // The match switching one of its sets (the helicopter set, the first-person set with the HUD) on or off. A
    // view hides the canvases that were shown when it opened and shows them again when it closes; a switch that
    // comes while a view is open (due in the very frame it opened, or after a long pause at the slowed clock) is
    // made in that record instead, so the canvas stays hidden under the view and closing it shows what the match
    // has switched on since, not what it had switched on before.
    static void SetActiveBehindViews(World& world, GameObject& object, bool active);
    void playClickSound();
    void playHoverClip();
    void SkipVideo();
    void UIController_loopPointReached(VideoPlayer& player);

  private:
    enum class View { Pause, GameOver, Objective, Save };
    // Each key closes only its own view (Escape also the save view reached from the pause menu); the view on
    // screen is what tells them apart.
    bool EscapeCloses() const { return openView_ == View::Pause || openView_ == View::Save; }
    bool EndCloses() const { return openView_ == View::GameOver; }
    void OpenView(View view, std::string_view state);
    void CloseView(std::string_view state);
    void BlurOff();
    void PlaySound(std::string_view name);

    View openView_ = View::Pause;
};

} // namespace dz
