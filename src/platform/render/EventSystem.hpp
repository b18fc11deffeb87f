#pragma once

#include "platform/ui/UiFocus.hpp"

#include <glm/vec2.hpp>

namespace dz {

struct UiView;
class World;

// Keeps which interface element holds the keyboard and gamepad focus in a scene, and moves and presses it: the
// arrow keys move the focus to the nearest selectable (button or slider) in that direction among those drawn,
// able to take input and not covered by another pointer target, or to the neighbour the focused element names;
// with nothing focused on the shown screen they focus the one nearest its middle. A focused slider takes Left and Right
// as a tenth of its range. Return and Space press the focused button. The layout is the window's (UiScreen), worked out
// on the CPU, so a headless run navigates exactly as the window does. One per scene, on its own object; focus on a
// destroyed element reads as none. Focus changes are timeline events ("select"). It lives with the layout it
// navigates; what it keeps, the focus, is the interface's (UiFocus), where a button takes it.
class EventSystem : public UiFocus {
  public:
    // The first active and enabled event system of the World, or nullptr.
    static EventSystem* Current(World& world);

    // Moves the focus one step in direction (picture pixels, y down) on the given layout; false when nothing
    // there can take it.
    bool Navigate(const UiView& view, glm::vec2 direction);
    // Presses the focused element if it is a drawn, interactable button; false otherwise.
    bool Submit(const UiView& view);

    void Update() override;
};

} // namespace dz
