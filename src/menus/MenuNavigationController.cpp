/*
 * Moves between menu screens by playing one animator state per button, and hands keyboard focus on
 * after a short delay. Most buttons go through Move; a new game without the level list stores its
 * scene and fades out instead, and leaving the character menu also restores the stored character.
 * Focus requests wait in a queue that a single running sequence empties in order, using the event
 * system taken in Start.
 */
#include "menus/MenuNavigationController.hpp"

#include "menus/CharacterSelectMenuController.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/render/EventSystem.hpp"
#include "platform/ui/Button.hpp"
#include "shared/Fader.hpp"
#include "shared/GameSounds.hpp"
#include "shared/PrefKeys.hpp"

#include <algorithm>

namespace dz {

void MenuNavigationController::Start()
{
    if (SoundPlayer::Instance(GetWorld()) == nullptr) {
        SoundPlayer::FindOrCreate(GetWorld(), &SoundPlayerTemplate);
    }
    Prefs().SetInt(keys::kQuickSaveSlot, quickSaveSlotID);
    // Looked up again, because the lines above may only just have created the player.
    if (SoundPlayer* sounds = SoundPlayer::Instance(GetWorld()); sounds != nullptr && !MainMenuSFX.empty()) {
        sounds->Play(MainMenuSFX);
    }
    eventSystem = EventSystem::Current(GetWorld());
}

void MenuNavigationController::Move(const std::string& state)
{
    if (Animator* animator = MenuButtonsAnimator.Get()) {
        animator->Play(state);
    }
    // The click does not depend on the animator, so a press is heard even when no screen can move.
    PlayClickSound();
}

void MenuNavigationController::FromMainMenuToStartMenu()
{
    Move(MainMenuToStartMenu);
}
void MenuNavigationController::FromStartMenuToMainMenu()
{
    Move(StartMenuToMainMenu);
}
void MenuNavigationController::FromStartMenuToNewGame()
{
    // With the level list in use this only moves to it, and the scene is chosen there;
    // newGameSceneName counts only when the list is off.
    if (UseLevelSelectMenu) {
        Move(StartMenuToLevelSelectMenu);
        return;
    }
    Prefs().SetString(keys::kSceneToLoad, newGameSceneName);
    if (Fader* fader = GetWorld().FindObjectOfType<Fader>()) {
        fader->FadeIntoLevel(std::string(scenes::kLoadingScreen));
    }
    PlayClickSound();
}
void MenuNavigationController::FromLevelSelectMenuToStartMenu()
{
    Move(LevelSelectMenuToStartMenu);
}
void MenuNavigationController::FromStartMenuToLoadSlotMenu()
{
    Move(StartMenuToLoadSlotMenu);
}
void MenuNavigationController::FromLoadSlotMenuToStartMenu()
{
    Move(LoadSlotMenuToStartMenu);
}
void MenuNavigationController::FromMainMenuToCharMenu()
{
    Move(MainMenuToCharMenu);
}
void MenuNavigationController::FromCharMenuToMainMenu()
{
    // These are the steps of Move, written out so that the character is restored between the
    // animation and the click.
    if (Animator* animator = MenuButtonsAnimator.Get()) {
        animator->Play(CharMenuToMainMenu);
    }
    // Leaving undoes an unconfirmed browse: the stored character is the one shown next time.
    if (CharacterSelectMenuController* characters = GetWorld().FindObjectOfType<CharacterSelectMenuController>(true)) {
        characters->GetCharacter();
    }
    PlayClickSound();
}
void MenuNavigationController::FromMainMenuToOptionsMenu()
{
    Move(MainMenuToOptionsMenu);
}
void MenuNavigationController::FromOptionsMenuToMainMenu()
{
    Move(OptionsMenuToMainMenu);
}
void MenuNavigationController::FromOptionsMenuToGameplayMenu()
{
    Move(OptionsMenuToGameplayMenu);
}
void MenuNavigationController::FromGameplayMenuToOptionsMenu()
{
    Move(GameplayMenuToOptionsMenu);
}
void MenuNavigationController::FromOptionsMenuToGraphicsMenu()
{
    Move(OptionsMenuToGraphicsMenu);
}
void MenuNavigationController::FromGraphicsMenuToOptionsMenu()
{
    Move(GraphicsMenuToOptionsMenu);
}

void MenuNavigationController::ChangeSelectedGameobject(GameObject* object)
{
    // One sequence serves every request in turn: starting a second one would replace the first and lose its
    // focus, so two requests close together would not both take effect.
    if (!IsSequenceRunning(&MenuNavigationController::Focus)) {
        // Requests left over from a sequence that ended with its owner died with it.
        focusRequests_.clear();
        focusRequests_.push_back({Time().Time(), Ref<GameObject>(object)});
        StartSequence(&MenuNavigationController::Focus);
        return;
    }
    // A running sequence picks this up by itself, because it loops until the queue is empty.
    focusRequests_.push_back({Time().Time(), Ref<GameObject>(object)});
}

Sequence MenuNavigationController::Focus()
{
    bool first = true;
    while (!focusRequests_.empty()) {
        // The delay counts from the moment of the request, not from the end of the previous one.
        // Requests made at 10.00 and 10.10 take effect at about 10.25 and 10.35: the second has
        // aged 0.15 when its turn comes and waits the remaining 0.10. One that is already overdue
        // waits 0 instead of a negative time.
        double since = Time().Time() - focusRequests_.front().at;
        co_await WaitSeconds(first ? kFocusDelay : std::max(0.0f, kFocusDelay - static_cast<float>(since)));
        first = false;
        // Other code runs during the wait and the queue is a member, so it is checked again: front
        // on an empty deque is undefined.
        if (focusRequests_.empty()) {
            co_return;
        }
        // Copied out before the pop, which destroys the request that holds it.
        Ref<GameObject> object = focusRequests_.front().object;
        focusRequests_.pop_front();
        GameObject* target = object.Get();
        EventSystem* events = eventSystem.Get();
        // An object destroyed during the wait loses its turn, but the requests behind it are still
        // served.
        if (target == nullptr) {
            continue;
        }
        if (events != nullptr) {
            events->SetSelectedGameObject(target);
        }
        // Needs no event system, so a button is told of its selection even when there is none.
        if (Button* button = target->GetComponent<Button>()) {
            button->Select();
        }
    }
}

void MenuNavigationController::QuitGame()
{
    GetWorld().Quit();
}

void MenuNavigationController::PlayClickSound()
{
    if (SoundPlayer* sounds = SoundPlayer::Instance(GetWorld())) {
        sounds->Play(ButtonClickSFX);
    }
}

void MenuNavigationController::PlayButtonClick(World& world)
{
    // The sound's name comes from the navigation controller found in the world, so sharing screens
    // follow its setting; without such a controller there is no click either.
    SoundPlayer* sounds = SoundPlayer::Instance(world);
    MenuNavigationController* navigation = world.FindObjectOfType<MenuNavigationController>();
    if (sounds != nullptr && navigation != nullptr) {
        sounds->Play(navigation->ButtonClickSFX);
    }
}

} // namespace dz
