#pragma once

#include "platform/core/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/SceneEvent.hpp"

#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

namespace dz {
class Image;
class RectTransform;
class Slider;
class Text;
class World;
} // namespace dz

// The widget kit every scene builder makes its interface with, so that a button, a panel or a text is made, and an
// element placed, the same way in the menus, the HUD, the views and the ad scenes.
namespace dz::content {

// Points of a parent's rectangle: (0,0) is its lower left corner, (1,1) its upper right.
inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
inline constexpr glm::vec2 kTop{0.5f, 1.0f};
inline constexpr glm::vec2 kBottom{0.5f, 0.0f};
inline constexpr glm::vec2 kLeft{0.0f, 0.5f};
inline constexpr glm::vec2 kRight{1.0f, 0.5f};
inline constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
inline constexpr glm::vec2 kTopRight{1.0f, 1.0f};
inline constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr glm::vec2 kBottomRight{1.0f, 0.0f};

// Placing, on the 1280 x 720 reference canvas, by one rule: the element's pivot sits `offset` canvas units from
// the `anchor` point of its parent, and the element is `size` large. The pivot is the element's own centre unless
// the call names another point of the element (in the same fractions as an anchor). Each helper gives the element a
// rectangle when it has none and hands the rectangle back.
RectTransform& Place(GameObject& o, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec2 pivot = kCentre);
// Pinned by its own matching corner or edge (pivot = corner): the offset runs from the parent's edge to the
// element's, as a HUD counts from the screen's edges.
RectTransform& PlaceInCorner(GameObject& o, glm::vec2 corner, glm::vec2 offset, glm::vec2 size);
// Across the span between two anchors (a strip along an edge), its centre offset from the span's, `size` added to
// the span's own size.
RectTransform& Span(GameObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offset, glm::vec2 size);
// Over the whole of its parent.
RectTransform& Stretch(GameObject& o);
// The element's rectangle, at its defaults when it had none. An element without one is laid out by its parent:
// widgets in a column, panels over the whole of it.
RectTransform& RectOf(GameObject& o);

// Making. Every helper takes the world, the object's name and its parent, in that order, then what it needs, and
// hands back what it made.
GameObject& AddWidget(World& world, const std::string& name, GameObject& parent);
// Hidden unless `shown`, until whatever opens it.
GameObject& AddPanel(World& world, const std::string& name, GameObject& parent, bool shown = false);
Text& AddText(World& world, const std::string& name, GameObject& parent, std::string_view words = {});
Image& AddImage(World& world, const std::string& name, GameObject& parent);
Slider& AddSlider(World& world, const std::string& name, GameObject& parent, float min, float max);
// A button whose listeners the caller adds.
Button& AddButton(World& world, const std::string& name, GameObject& parent);
Button& AddButton(World& world, const std::string& name, GameObject& parent, std::function<void()> onClick);
// A button that calls an operation of a scene component, through a reference that reads as empty once the
// component is gone (so a click then does nothing).
template <class T, class M>
Button& AddButton(World& world, const std::string& name, GameObject& parent, T& target, M member)
{
    return AddButton(world, name, parent, BindRef(target, member));
}

} // namespace dz::content
