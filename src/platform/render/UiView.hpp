#pragma once

#include "platform/core/Ref.hpp"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace dz {

class GameObject;
class UiFont;
class World;

// A corner of an interface triangle in picture pixels (origin top left). uv.x below 0 marks a plain colour;
// otherwise uv is a place in the font atlas, whose coverage scales the colour's opacity.
struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{-1.0f};
    glm::vec4 color{1.0f};
};

// An element the pointer can reach (a button, a slider, a joystick, an element with pointer listeners), where it
// was drawn.
struct UiTarget {
    Ref<GameObject> object;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

// The interface of one picture, worked out without any graphics library: triangles in drawing order, and the
// pointer targets from the bottom up, so the last one under a point is the one on top.
struct UiView {
    std::vector<UiVertex> vertices;
    std::vector<UiTarget> targets;

    // The topmost target under a picture pixel, or nullptr.
    const UiTarget* HitTest(glm::vec2 pixel) const;
};

// The canvases a scene lays out on a 720-unit-high reference screen scaled to the picture: canvases by their
// sorting order, each element from its rect transform (anchors, pivot, position and size in its parent's
// rectangle). An element without one is laid out by its parent: a widget (text, button, slider, or a picture
// with nothing below it) takes the next row of a centred column shared with its siblings of the same kind,
// and anything else (a panel, a view, a cover) takes an equal share of its parent's width beside its sibling
// panels (all of it when alone). Images fill left to right by their fill
// amount, and canvas groups multiply the opacity of all below them. Without a font, texts are left out.
UiView BuildUi(World& world, int width, int height, const UiFont* font);

// The reference screen's height in canvas units.
inline constexpr float kUiReferenceHeight = 720.0f;

} // namespace dz
