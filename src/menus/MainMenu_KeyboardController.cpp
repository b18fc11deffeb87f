/*
 * Compares the event system's selection with a remembered element each frame: a new selection is
 * remembered, a cleared one is replaced by the remembered element.
 */
#include "menus/MainMenu_KeyboardController.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/render/EventSystem.hpp"

namespace dz {

void MainMenu_KeyboardController::Start()
{
    if (EventSystem* events = eventSystem.Get()) {
        currentSelectedGameobject = Ref<GameObject>(events->CurrentSelectedGameObject());
    }
}

void MainMenu_KeyboardController::Update()
{
    EventSystem* events = eventSystem.Get();
    if (events == nullptr) {
        return;
    }
    GameObject* selected = events->CurrentSelectedGameObject();
    GameObject* remembered = currentSelectedGameobject.Get();
    // This also covers both being null, so a null selection further down means there is something
    // to restore.
    if (selected == remembered) {
        return;
    }
    if (selected == nullptr) {
        events->SetSelectedGameObject(remembered);
    } else {
        currentSelectedGameobject = Ref<GameObject>(selected);
    }
}

void MainMenu_KeyboardController::SetNextSelectedGameobject(GameObject* object)
{
    if (object == nullptr || object->IsDestroyed()) {
        return;
    }
    // Remembered even without an event system; with one, the next Update finds both equal.
    currentSelectedGameobject = Ref<GameObject>(object);
    if (EventSystem* events = eventSystem.Get()) {
        events->SetSelectedGameObject(object);
    }
}

} // namespace dz
