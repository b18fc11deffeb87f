#pragma once

#include <glm/vec2.hpp>
#include <string>

namespace dz {

class GameObject;
class World;
struct UiView;

// A finger pressing an element where the window draws it: the same layout and hit test as the window, worked out
// on the CPU at the World's screen size, so headless runs and tests press what a player could press.
// Why a finger at the middle of the object's visible part would not press it (not laid out, no area on screen,
// not a pointer target, covered by another target, not interactable), or empty when it would; at is that point.
std::string WhyNotTappable(const UiView& view, GameObject& object, glm::vec2& at);
// Presses the object as a finger at that point does: a button is clicked, a slider takes the value under the
// finger, an element with pointer listeners gets the pointer. False, with why, when no finger could.
bool Tap(World& world, GameObject& object, std::string& why);

} // namespace dz
