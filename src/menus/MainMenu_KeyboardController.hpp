#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace dz {

class EventSystem;
class GameObject;

// Keeps keyboard and gamepad focus from being lost in the menu: a touch or click on empty space clears the
// event system's selection, and this puts the last focused element back on the next frame. Owned by the main
// menu's root object; the level list and the saved-game slot screens move focus through it.
class MainMenu_KeyboardController : public Component {
  public:
    Ref<EventSystem> eventSystem;
    // The element last known to hold focus; a destroyed one reads as none.
    Ref<GameObject> currentSelectedGameobject;

    void Start() override;
    void Update() override;

    // Remembers object and gives it focus; nothing changes for no object.
    void SetNextSelectedGameobject(GameObject* object);
};

} // namespace dz
