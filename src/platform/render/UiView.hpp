#pragma once

#include "platform/core/Ref.hpp"
#include "platform/ui/Sprite.hpp"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace dz {

class GameObject;
class UiFont;
class World;

// A corner of an interface triangle in picture pixels (origin top left). On a picture, uv is a place in the
// picture's pixels (0 to 1, from the top left), which the colour tints. Otherwise uv.x below 0 marks a plain
// colour, and any other uv is a place in the font atlas, whose coverage scales the colour's opacity.
struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{-1.0f};
    glm::vec4 color{1.0f};
    float picture = 0.0f;
};

// A run of interface vertices drawn from a sprite's pixels.
struct UiPictureRun {
    std::size_t first = 0;
    std::size_t count = 0;
    Sprite sprite;
};

// An element the pointer can reach (a button, a slider, a joystick, an element with pointer listeners), where it
// was drawn.
struct UiTarget {
    Ref<GameObject> object;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

// An element as the player sees it: every element laid out with some opacity left, in drawing order, whether or
// not anything of it shows (a zero-size or off-screen element is listed too, so callers can tell why).
struct UiElement {
    Ref<GameObject> object;
    std::string name;
    // "button", "slider", "joystick", "image", "text" or "panel".
    std::string kind;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    // The words drawn on it: its text (after its caption), the caption (else the name) a button without a text
    // of its own shows, or an image's caption.
    std::string text;
    float opacity = 1.0f;
    bool pointerTarget = false;
    bool focused = false;
};

// The interface of one picture, worked out without any graphics library: triangles in drawing order, the
// pointer targets from the bottom up, so the last one under a point is the one on top, and the elements laid out.
struct UiView {
    std::vector<UiVertex> vertices;
    // The runs of vertices that show pictures with pixels, in drawing order.
    std::vector<UiPictureRun> pictures;
    std::vector<UiTarget> targets;
    std::vector<UiElement> elements;
    int width = 0;
    int height = 0;

    // The topmost target under a picture pixel, or nullptr.
    const UiTarget* HitTest(glm::vec2 pixel) const;
    // The laid-out element of object, or nullptr when it is not laid out (inactive, hidden, faded out).
    const UiElement* ElementOf(const GameObject& object) const;
    // The middle of the part of element inside the picture, where a finger would press it; false when it has no
    // area there (zero size, or wholly off screen).
    bool VisibleCentre(const UiElement& element, glm::vec2& centre) const;
    // What is on screen as one JSON object: the picture's size and every element with its name, kind, rect in
    // pixels ([left, top, right, bottom]), text, opacity, whether it is a pointer target and whether it is focused.
    std::string ToJson() const;
};

// The screen a World's interface is laid out for when no window says otherwise (headless runs, keyboard
// navigation): the window's default size until the program sets it.
struct UiScreen {
    int width = 640;
    int height = 360;

    static UiScreen& Of(World& world);
};

// The canvases a scene lays out on a 720-unit-high reference screen scaled to the picture: canvases by their
// sorting order, each element from its rect transform (anchors, pivot, position and size in its parent's
// rectangle). An element without one is laid out by its parent: a widget (text, button, slider, or a picture
// with nothing below it) takes the next row of a centred column shared with its siblings of the same kind,
// and anything else (a panel, a view, a cover) takes an equal share of its parent's width beside its sibling
// panels (all of it when alone). Images fill left to right by their fill
// amount (a picture with pixels is cut, not squeezed), and canvas groups multiply the opacity of all below them. The
// event system's focused element is drawn with a frame around it. Without a font, texts are left out of the triangles
// (the elements keep their words).
UiView BuildUi(World& world, int width, int height, const UiFont* font);

// The reference screen's height in canvas units.
inline constexpr float kUiReferenceHeight = 720.0f;

} // namespace dz
