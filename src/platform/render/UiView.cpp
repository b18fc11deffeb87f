/*
 * Walks the object tree under each active outermost canvas and flattens it into coloured or
 * textured triangles plus the rectangles the pointer can hit. BuildUi picks and orders the
 * canvases, and Builder recurses through them: Element draws one object into the rectangle it is
 * given, then Children works out a rectangle for each active child and calls Element again. Layout
 * is reckoned in canvas units with y up, and ToPixel turns it into picture pixels with y down on
 * output. Triangles and targets are appended in the same walk, so what is drawn later also wins in
 * HitTest.
 */
#include "platform/render/UiView.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Joystick.hpp"
#include "platform/input/PointerEvents.hpp"
#include "platform/render/UiFont.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace dz {

namespace {

// A rectangle in canvas units, y up, as rect transforms reckon.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Size() const { return max - min; }
};

constexpr glm::vec4 kButtonPlate{0.12f, 0.14f, 0.18f, 0.85f};
constexpr glm::vec4 kSliderTrack{0.10f, 0.10f, 0.12f, 0.80f};
constexpr glm::vec4 kSliderFill{0.95f, 0.70f, 0.20f, 1.0f};
constexpr glm::vec4 kSliderHandle{0.95f, 0.95f, 0.95f, 1.0f};
constexpr glm::vec4 kLabel{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kRowHeight = 56.0f;
constexpr float kRowGap = 8.0f;
constexpr float kColumnWidth = 420.0f;

// Decides between a row and a column in Children. A plain image with children counts as a panel,
// so what it holds is laid out inside it rather than squeezed into a row.
bool IsWidget(const GameObject& o)
{
    if (o.GetComponent<Text>() || o.GetComponent<Button>() || o.GetComponent<Slider>()) {
        return true;
    }
    return o.GetComponent<Image>() != nullptr && o.Children().empty();
}

// The anchors pick a span of the parent, sizeDelta is added to that span, and the pivot is the
// point of the result that anchoredPosition moves. In a 1280x720 parent at the origin, with
// anchors and pivot at 0.5, size 200x100 and position (0, 50), the pivot lands at (640, 410) and
// the rectangle runs from (540, 360) to (740, 460).
Rect FromRectTransform(const RectTransform& r, const Rect& parent)
{
    glm::vec2 size = parent.Size();
    glm::vec2 anchorMin = parent.min + r.anchorMin * size;
    glm::vec2 anchorMax = parent.min + r.anchorMax * size;
    glm::vec2 own = anchorMax - anchorMin + r.sizeDelta;
    glm::vec2 pivotAt = anchorMin + (anchorMax - anchorMin) * r.pivot + r.anchoredPosition;
    Rect out;
    out.min = pivotAt - own * r.pivot;
    out.max = out.min + own;
    return out;
}

// A picture the scene names but this build cannot show: a steady colour of its name stands in for it.
glm::vec4 StandIn(const Image& image)
{
    // Only a sprite left at opaque white gets a made-up colour; any tint the scene sets, even a
    // change of opacity alone, is used as it is.
    if (!image.sprite || image.color != glm::vec4(1.0f)) {
        return image.color;
    }
    std::size_t h = std::hash<std::string>{}(image.sprite.Name());
    auto channel = [&](int shift) { return 0.35f + 0.5f * static_cast<float>((h >> shift) & 0xff) / 255.0f; };
    return {channel(0), channel(8), channel(16), 1.0f};
}

class Builder {
  public:
    Builder(UiView& out, int width, int height, const UiFont* font)
        : out_(out), height_(static_cast<float>(height)), scale_(static_cast<float>(height) / kUiReferenceHeight),
          font_(font)
    {
        // A 1920x1080 picture gives a scale of 1.5 and a screen 1280 units wide; the height is 720
        // units at any picture size.
        screen_.max = {static_cast<float>(width) / scale_, kUiReferenceHeight};
    }

    // The canvas's own object fills the whole screen: a rect transform on it is not consulted,
    // only those of its descendants.
    void DrawCanvas(GameObject& root) { Element(root, screen_, 1.0f); }

  private:
    glm::vec2 ToPixel(glm::vec2 canvas) const { return {canvas.x * scale_, height_ - canvas.y * scale_}; }

    void Quad(const Rect& r, glm::vec4 color, float alpha)
    {
        color.a *= alpha;
        // Also catches an image filled to 0 or a slider at its lowest value, whose rectangle has
        // no width.
        if (color.a <= 0.0f || r.max.x <= r.min.x || r.max.y <= r.min.y) {
            return;
        }
        glm::vec2 a = ToPixel(r.min);
        glm::vec2 b = ToPixel(r.max);
        const UiVertex corners[4] = {{{a.x, b.y}, glm::vec2(-1.0f), color},
                                     {{b.x, b.y}, glm::vec2(-1.0f), color},
                                     {{b.x, a.y}, glm::vec2(-1.0f), color},
                                     {{a.x, a.y}, glm::vec2(-1.0f), color}};
        for (int i : {0, 1, 2, 0, 2, 3}) {
            out_.vertices.push_back(corners[i]);
        }
    }

    void Label(const std::string& text, const Rect& r, glm::vec4 color, float alpha)
    {
        color.a *= alpha;
        if (font_ == nullptr || text.empty() || color.a <= 0.0f) {
            return;
        }
        std::string line = text;
        std::replace(line.begin(), line.end(), '\n', ' ');
        glm::vec2 size = r.Size() * scale_;
        // Letters take 60% of the rectangle's height, held between 10 and 40 canvas units. A
        // 56-unit row at scale 1.5 is 84 pixels high, so its letters are 50.4 pixels, inside the
        // limits of 15 and 60.
        float px = std::clamp(size.y * 0.6f, 10.0f * scale_, 40.0f * scale_);
        float width = font_->Measure(line, px);
        if (width > size.x && width > 0.0f) {
            // Measured width grows in proportion to letter height, so this one division makes the
            // line fit exactly. It may take the letters below the lower limit above.
            px *= size.x / width;
            width = size.x;
        }
        glm::vec2 topLeft = ToPixel({r.min.x, r.max.y});
        // Centred, with the baseline a third of the letter height below the middle.
        glm::vec2 origin(topLeft.x + (size.x - width) * 0.5f, topLeft.y + size.y * 0.5f + px * 0.35f);
        // Layout appends, so the previous label's glyphs have to go first; the vector is a member
        // to reuse its storage.
        glyphs_.clear();
        font_->Layout(line, px, origin, glyphs_);
        for (const GlyphQuad& g : glyphs_) {
            const UiVertex corners[4] = {{{g.min.x, g.min.y}, {g.uvMin.x, g.uvMin.y}, color},
                                         {{g.max.x, g.min.y}, {g.uvMax.x, g.uvMin.y}, color},
                                         {{g.max.x, g.max.y}, {g.uvMax.x, g.uvMax.y}, color},
                                         {{g.min.x, g.max.y}, {g.uvMin.x, g.uvMax.y}, color}};
            for (int i : {0, 1, 2, 0, 2, 3}) {
                out_.vertices.push_back(corners[i]);
            }
        }
    }

    static bool HasLabelBelow(const GameObject& o)
    {
        return o.GetComponent<Text>() != nullptr || o.GetComponentInChildren<Text>() != nullptr;
    }

    void Element(GameObject& o, const Rect& r, float alpha)
    {
        if (const CanvasGroup* group = o.GetComponent<CanvasGroup>(); group && group->Enabled()) {
            alpha *= group->Alpha();
        }
        // A subtree faded out entirely is off the screen for the player: not drawn, and not under the pointer, so
        // a screen the menu has left cannot be clicked through the one it is on.
        if (alpha <= 0.0f) {
            return;
        }
        const Image* image = o.GetComponent<Image>();
        const Button* button = o.GetComponent<Button>();
        const Slider* slider = o.GetComponent<Slider>();
        const Text* text = o.GetComponent<Text>();
        // An enabled image is the look of the button that carries it; the plate is drawn only when
        // there is none.
        if (image != nullptr && image->Enabled()) {
            Rect filled = r;
            filled.max.x = r.min.x + r.Size().x * image->FillAmount();
            Quad(filled, StandIn(*image), alpha);
        } else if (button != nullptr && button->Enabled()) {
            Quad(r, kButtonPlate, alpha * (button->IsInteractable() ? 1.0f : 0.5f));
        }
        if (slider != nullptr && slider->Enabled()) {
            Rect track = r;
            float middle = (r.min.y + r.max.y) * 0.5f;
            // Half the track's thickness. A slider 56 units high gives min(16.8, 12) = 12: a track
            // 24 units high, and a handle 24 wide and 48 high centred on the end of the fill.
            float thick = std::min(r.Size().y * 0.3f, 12.0f);
            track.min.y = middle - thick;
            track.max.y = middle + thick;
            Quad(track, kSliderTrack, alpha);
            Rect fill = track;
            fill.max.x = track.min.x + track.Size().x * slider->NormalizedValue();
            Quad(fill, kSliderFill, alpha);
            Rect handle;
            handle.min = {fill.max.x - thick, middle - thick * 2.0f};
            handle.max = {fill.max.x + thick, middle + thick * 2.0f};
            Quad(handle, kSliderHandle, alpha);
        }
        if (const Joystick* stick = o.GetComponent<Joystick>(); stick && stick->Enabled()) {
            Quad(r, {1.0f, 1.0f, 1.0f, 0.15f}, alpha);
        }
        if (text != nullptr && text->Enabled()) {
            Label(text->GetText(), r, text->color, alpha);
        } else if (button != nullptr && button->Enabled() && !HasLabelBelow(o)) {
            // A button with no text of its own shows the name the scene gave it.
            Label(o.Name(), r, kLabel, alpha);
        }
        // An enabled image with raycastTarget set becomes a target even with nothing to click, so
        // it shields what lies under it. This does not depend on its colour: a fully clear image
        // draws no quad but still blocks. The target is the whole rectangle, not just the filled
        // part.
        bool blocks = image != nullptr && image->Enabled() && image->raycastTarget;
        if (blocks || button != nullptr || slider != nullptr || o.GetComponent<PointerEvents>() != nullptr ||
            o.GetComponent<Joystick>() != nullptr) {
            if (CanvasGroup::AllowsRaycasts(o)) {
                glm::vec2 a = ToPixel(r.min);
                glm::vec2 b = ToPixel(r.max);
                out_.targets.push_back({Ref<GameObject>(o), {a.x, b.y}, {b.x, a.y}});
            }
        }
        // Comes last so that children are drawn over their parent and their targets follow its
        // own, which puts them on top for HitTest.
        Children(o, r, alpha);
    }

    void Children(GameObject& o, const Rect& r, float alpha)
    {
        // Children without a rect transform are counted before any is placed, because row height
        // and column width depend on how many share the space. The tests here must match those in
        // the placing loop below, or rows and columns would overlap or leave gaps.
        int rows = 0;
        int columns = 0;
        for (GameObject* child : o.Children()) {
            if (child->ActiveSelf() && child->GetComponent<RectTransform>() == nullptr &&
                child->GetComponent<Canvas>() == nullptr) {
                ++(IsWidget(*child) ? rows : columns);
            }
        }
        // Widgets of the parent itself keep its middle; panels beside them share the width around it.
        float columnStep = columns > 0 ? r.Size().x / static_cast<float>(columns) : 0.0f;
        int column = 0;
        // Rows shrink from 56 units once they would fill more than 90% of the parent: twenty rows
        // in 720 units get 648 / 20 - 8 = 24.4 each.
        float rowHeight =
            rows > 0 ? std::min(kRowHeight, r.Size().y * 0.9f / static_cast<float>(rows) - kRowGap) : 0.0f;
        float columnWidth = std::min(kColumnWidth, r.Size().x * 0.8f);
        // There is one gap fewer than rows. Three rows of 56 make a block of 184 units; in a
        // 720-unit parent its top is at 452, and the rows run down from there to 268.
        float blockHeight = static_cast<float>(rows) * (rowHeight + kRowGap) - kRowGap;
        float top = (r.min.y + r.max.y) * 0.5f + blockHeight * 0.5f;
        float left = (r.min.x + r.max.x - columnWidth) * 0.5f;
        int row = 0;
        for (GameObject* child : o.Children()) {
            if (!child->ActiveSelf()) {
                continue;
            }
            // A nested canvas without a rect transform matches none of the branches below and
            // keeps its parent's whole rectangle.
            Rect place = r;
            if (const RectTransform* rect = child->GetComponent<RectTransform>()) {
                place = FromRectTransform(*rect, r);
            } else if (child->GetComponent<Canvas>() == nullptr && IsWidget(*child)) {
                place.max.y = top - static_cast<float>(row) * (rowHeight + kRowGap);
                place.min.y = place.max.y - rowHeight;
                place.min.x = left;
                place.max.x = left + columnWidth;
                ++row;
            } else if (child->GetComponent<Canvas>() == nullptr) {
                place.min.x = r.min.x + columnStep * static_cast<float>(column);
                place.max.x = place.min.x + columnStep;
                ++column;
            }
            Element(*child, place, alpha);
        }
    }

    UiView& out_;
    float height_;
    float scale_;
    const UiFont* font_;
    Rect screen_;
    std::vector<GlyphQuad> glyphs_;
};

// Tells a nested canvas from an outermost one. BuildUi drops the nested ones because the walk from
// their ancestor already draws them; keeping them would draw them twice.
bool UnderAnotherCanvas(const GameObject& o)
{
    for (const GameObject* up = o.Parent(); up != nullptr; up = up->Parent()) {
        if (up->GetComponent<Canvas>() != nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace

const UiTarget* UiView::HitTest(glm::vec2 pixel) const
{
    // Searched backwards because the last target is the topmost. The right and bottom edges are
    // excluded, so a pixel on the border between two neighbours belongs to one of them. The
    // pointer returned leads into targets and lasts only while that vector is unchanged.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (it->object && pixel.x >= it->min.x && pixel.x < it->max.x && pixel.y >= it->min.y && pixel.y < it->max.y) {
            return &*it;
        }
    }
    return nullptr;
}

UiView BuildUi(World& world, int width, int height, const UiFont* font)
{
    UiView view;
    // A minimised window may have no area; a height of 0 would also make the scale 0, which
    // Builder divides by.
    if (width <= 0 || height <= 0) {
        return view;
    }
    std::vector<Canvas*> canvases;
    world.FindObjectsOfType<Canvas>(canvases);
    std::erase_if(canvases, [](Canvas* c) { return !c->IsActiveAndEnabled() || UnderAnotherCanvas(c->gameObject()); });
    // Lower orders are drawn first and end up underneath. Being stable, the sort keeps canvases of
    // equal order in the sequence the World listed them, so they do not swap places by themselves.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    Builder builder(view, width, height, font);
    for (Canvas* canvas : canvases) {
        builder.DrawCanvas(canvas->gameObject());
    }
    return view;
}

} // namespace dz
