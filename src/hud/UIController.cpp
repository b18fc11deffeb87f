#include "hud/UIController.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/log/Log.hpp"

namespace dz {

void UIController::openGameOver()
{
    // The view stays open once shown; later calls from the HUD's frame step change nothing.
    if (gameOverShown_) {
        return;
    }
    gameOverShown_ = true;
    GetLog().Info("Game over");
    if (auto* animator = GetComponent<Animator>()) {
        animator->Play("GameOverOpen");
    }
}

void UIController::hideMenus()
{
    if (auto* animator = GetComponent<Animator>()) {
        animator->Play("HideMenus");
    }
}

} // namespace dz
