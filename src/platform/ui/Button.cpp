/*
 * Passes a press through the interactability check, the timeline and then the listeners; focus
 * requests go to the World's current focus holder, if there is one.
 */
#include "platform/ui/Button.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/UiFocus.hpp"

namespace dz {

bool Button::IsInteractable() const
{
    return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

bool Button::Click()
{
    if (!IsInteractable()) {
        return false;
    }
    // The temporary event ends with this statement, so its line precedes whatever the listeners
    // record.
    GetWorld().GetTimeline().Record("click").Str("obj", gameObject().Name());
    onClick.Invoke();
    return true;
}

void Button::Select()
{
    if (UiFocus* focus = UiFocus::Current(GetWorld())) {
        focus->SetSelectedGameObject(&gameObject());
    }
}

} // namespace dz
