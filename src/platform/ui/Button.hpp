#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/SceneEvent.hpp"

#include <string>

namespace dz {

// A pressable interface element. Owned by its object; the scene wires its persistent click listeners, game code
// adds and removes run-time ones (popups bind their actions this way and clear them when they close).
class Button : public Component {
  public:
    bool interactable = true;
    SceneEvent<> onClick;
    // The player's words drawn on a button that has no text of its own ("Fire", "Reload"). Only drawn: the
    // timeline never sees it, so a scene can word its buttons without changing what a run records.
    std::string caption;

    // Its own flag, its object active, itself enabled, and every canvas group above it interactable.
    bool IsInteractable() const;
    // A press: runs the click listeners, persistent first, when the button is interactable. Returns whether it
    // clicked. A press on a button that is not interactable does nothing and records nothing.
    bool Click();
    // Gives this button the focus of the scene's event system.
    void Select();
};

} // namespace dz
