/*
 * Turns the active canvases of a World into triangles in window pixels, plus a list of elements
 * and a list of pointer targets. BuildUi sorts the outermost canvases and gives each to one
 * Builder, whose Element and Children call each other down the object tree, passing on the rect in
 * canvas units and the opacity so far. Everything is appended in drawing order, and UiView's
 * lookups depend on that: HitTest reads the targets backwards to find the topmost. Rects stay in
 * canvas units with y up until ToPixel scales and flips them.
 */
#include "platform/render/UiView.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/PerWorld.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Joystick.hpp"
#include "platform/input/PointerEvents.hpp"
#include "platform/render/EventSystem.hpp"
#include "platform/render/UiFont.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/CentreMark.hpp"
#include "platform/ui/EdgeGlow.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

#include <glm/common.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>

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
constexpr glm::vec4 kFocusFrame{1.0f, 0.85f, 0.25f, 1.0f};
constexpr float kFocusFrameWidth = 4.0f;
// A heading along a panel's top and the name beside a bar, in canvas units.
constexpr float kHeadingHeight = 64.0f;
constexpr float kCaptionGap = 6.0f;
constexpr float kMinCaptionHeight = 28.0f;
// Baseline to baseline, in letter heights.
constexpr float kLineSpacing = 1.2f;
constexpr float kRowHeight = 56.0f;
constexpr float kRowGap = 8.0f;
constexpr float kColumnWidth = 420.0f;

// Decides how Children places an object without a RectTransform: a widget gets a row in the stack,
// anything else a column. An image counts as a widget only while it has no children; with children
// it is a panel that holds them.
bool IsWidget(const GameObject& o)
{
    if (o.GetComponent<Text>() || o.GetComponent<Button>() || o.GetComponent<Slider>()) {
        return true;
    }
    return o.GetComponent<Image>() != nullptr && o.Children().empty();
}

// Anchors are fractions of the parent, and sizeDelta is added to the span between them. In a
// parent from (0, 0) to (200, 100), with anchors and pivot at 0.5, sizeDelta (40, 20) and
// anchoredPosition (10, 0), the pivot lands at (110, 50) and the rect runs from (90, 40) to (130,
// 60).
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
    if (!image.sprite || image.color != glm::vec4(1.0f)) {
        return image.color;
    }
    return image.sprite.StandInColor();
}

class Builder {
  public:
    // The scale comes from the height alone: the screen is kUiReferenceHeight units tall at any
    // size, and a wider window only adds units in x. The height must be above zero, because the
    // width is divided by the scale; BuildUi returns early otherwise.
    Builder(UiView& out, int width, int height, const UiFont* font, const GameObject* focused)
        : out_(out), height_(static_cast<float>(height)), scale_(static_cast<float>(height) / kUiReferenceHeight),
          font_(font), focused_(focused)
    {
        screen_.max = {static_cast<float>(width) / scale_, kUiReferenceHeight};
    }

    // A root canvas gets the whole screen, whatever RectTransform it may carry, and starts at full
    // opacity.
    void DrawCanvas(GameObject& root) { Element(root, screen_, 1.0f); }

  private:
    // Canvas y grows upwards and pixel y downwards, so the lower edge of a rect gets the larger
    // pixel y.
    glm::vec2 ToPixel(glm::vec2 canvas) const { return {canvas.x * scale_, height_ - canvas.y * scale_}; }

    void Quad(const Rect& r, glm::vec4 color, float alpha)
    {
        color.a *= alpha;
        if (color.a <= 0.0f || r.max.x <= r.min.x || r.max.y <= r.min.y) {
            return;
        }
        glm::vec2 a = ToPixel(r.min);
        glm::vec2 b = ToPixel(r.max);
        // Corners run from the top left by way of the top right. The texture coordinates of -1 lie
        // outside the 0 to 1 range that PictureQuad uses, which sets plain colour apart.
        const UiVertex corners[4] = {{{a.x, b.y}, glm::vec2(-1.0f), color},
                                     {{b.x, b.y}, glm::vec2(-1.0f), color},
                                     {{b.x, a.y}, glm::vec2(-1.0f), color},
                                     {{a.x, a.y}, glm::vec2(-1.0f), color}};
        // Two triangles that share the diagonal from corner 0 to corner 2; no index buffer is
        // kept, so two corners are stored twice.
        for (int i : {0, 1, 2, 0, 2, 3}) {
            out_.vertices.push_back(corners[i]);
        }
    }

    // A rect whose corners take their own colours (top left, top right, bottom right, bottom left), blended between.
    void ShadedQuad(const Rect& r, const glm::vec4 (&colors)[4], float alpha)
    {
        if (r.max.x <= r.min.x || r.max.y <= r.min.y) {
            return;
        }
        glm::vec2 a = ToPixel(r.min);
        glm::vec2 b = ToPixel(r.max);
        const glm::vec2 at[4] = {{a.x, b.y}, {b.x, b.y}, {b.x, a.y}, {a.x, a.y}};
        for (int i : {0, 1, 2, 0, 2, 3}) {
            glm::vec4 c = colors[i];
            c.a *= alpha;
            out_.vertices.push_back({at[i], glm::vec2(-1.0f), c});
        }
    }

    // Four bands along the edges, the glow's colour at the edge fading to nothing inwards.
    void Glow(const EdgeGlow& glow, const Rect& r, float alpha)
    {
        if (glow.color.a <= 0.0f) {
            return;
        }
        glm::vec4 edge = glow.color;
        glm::vec4 clear{edge.r, edge.g, edge.b, 0.0f};
        // Half the shorter side is the limit, so that bands from opposite edges meet but do not
        // overlap: a depth of 80 in a 300 by 100 rect becomes 50.
        float d = std::min({glow.depth, r.Size().x * 0.5f, r.Size().y * 0.5f});
        ShadedQuad({{r.min.x, r.max.y - d}, r.max}, {edge, edge, clear, clear}, alpha);
        ShadedQuad({r.min, {r.max.x, r.min.y + d}}, {clear, clear, edge, edge}, alpha);
        ShadedQuad({r.min, {r.min.x + d, r.max.y}}, {edge, clear, clear, edge}, alpha);
        ShadedQuad({{r.max.x - d, r.min.y}, r.max}, {clear, edge, edge, clear}, alpha);
    }

    // Where an image's caption goes: a band along its top, or a box beside its left end as wide as the words need.
    static Rect CaptionRect(const Image& image, const Rect& r)
    {
        if (image.captionPlace == Image::CaptionPlace::Left) {
            // A thin bar still gets words a player can read, centred on it.
            float h = std::max(r.Size().y, kMinCaptionHeight);
            float middle = (r.min.y + r.max.y) * 0.5f;
            // The width follows from the height and not from the words, which Label shrinks if
            // they are too long. A bar 10 high gets a box 28 high and 70 wide, ending 6 units left
            // of the bar.
            float w = h * 2.5f;
            return {{r.min.x - kCaptionGap - w, middle - h * 0.5f}, {r.min.x - kCaptionGap, middle + h * 0.5f}};
        }
        // A panel 100 high gives its heading 30 units; one 400 high would give 120 and is held to
        // 64.
        float h = std::min(kHeadingHeight, r.Size().y * 0.3f);
        return {{r.min.x, r.max.y - h}, r.max};
    }

    // The picture's pixels over the filled part of the rect, cut where the fill ends.
    void PictureQuad(const Image& image, const Rect& r, float alpha)
    {
        glm::vec4 color = image.color;
        color.a *= alpha;
        float fill = image.FillAmount();
        if (color.a <= 0.0f || fill <= 0.0f || r.max.x <= r.min.x || r.max.y <= r.min.y) {
            return;
        }
        glm::vec2 a = ToPixel(r.min);
        // The same fraction cuts the rect and the texture coordinates, so a fill of 0.25 shows the
        // left quarter of the picture at its normal proportions instead of squeezing the whole
        // into it.
        glm::vec2 b = ToPixel({r.min.x + r.Size().x * fill, r.max.y});
        const UiVertex corners[4] = {{{a.x, b.y}, {0.0f, 0.0f}, color, 1.0f},
                                     {{b.x, b.y}, {fill, 0.0f}, color, 1.0f},
                                     {{b.x, a.y}, {fill, 1.0f}, color, 1.0f},
                                     {{a.x, a.y}, {0.0f, 1.0f}, color, 1.0f}};
        // Taken before the corners are added, so that the picture entry names exactly its own six
        // vertices within the shared list.
        std::size_t first = out_.vertices.size();
        for (int i : {0, 1, 2, 0, 2, 3}) {
            out_.vertices.push_back(corners[i]);
        }
        out_.pictures.push_back({first, 6, image.sprite});
    }

    void Label(const std::string& text, const Rect& r, glm::vec4 color, float alpha)
    {
        color.a *= alpha;
        if (font_ == nullptr || text.empty() || color.a <= 0.0f) {
            return;
        }
        // "\n" starts a new line; the block of lines keeps the middle of the rect.
        std::vector<std::string_view> lines;
        // Empty lines count too: "a\n" gives "a" and an empty line. As the text itself is not
        // empty here, there is at least one line, and the division by count below is sound.
        for (std::size_t from = 0;;) {
            std::size_t cut = text.find('\n', from);
            lines.emplace_back(
                std::string_view(text).substr(from, cut == std::string::npos ? std::string::npos : cut - from));
            if (cut == std::string::npos) {
                break;
            }
            from = cut + 1;
        }
        auto count = static_cast<float>(lines.size());
        glm::vec2 size = r.Size() * scale_;
        // Letters take 60 % of each line's share of the height, within 10 to 40 canvas units. At
        // scale 1, a rect 56 high gives 33.6 pixels for one line and 16.8 for two.
        float px = std::clamp(size.y * 0.6f / count, 10.0f * scale_, 40.0f * scale_);
        float widest = 0.0f;
        for (std::string_view line : lines) {
            widest = std::max(widest, font_->Measure(std::string(line), px));
        }
        if (widest > size.x && widest > 0.0f) {
            // Fitting the width comes after the clamp and may take letters below the 10 units. All
            // lines shrink together: a widest line of 200 pixels in a rect of 100 halves the
            // height.
            px *= size.x / widest;
        }
        glm::vec2 topLeft = ToPixel({r.min.x, r.max.y});
        // The first baseline is moved up by half a step for each further line, as pixel y grows
        // downwards; two lines therefore sit half a step above and below the middle.
        float step = px * kLineSpacing;
        // Centred, with the baseline a third of the letter height below the middle of its line.
        float firstBaseline = topLeft.y + size.y * 0.5f - step * (count - 1.0f) * 0.5f + px * 0.35f;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string line(lines[i]);
            // Rounding may leave the line a little wider than the rect after shrinking; the limit
            // keeps the left offset from going negative.
            float width = std::min(font_->Measure(line, px), size.x);
            glm::vec2 origin(topLeft.x + (size.x - width) * 0.5f, firstBaseline + step * static_cast<float>(i));
            // One buffer serves every line and label to save allocations, and must be emptied so
            // that no glyph of an earlier line is drawn again.
            glyphs_.clear();
            font_->Layout(line, px, origin, glyphs_);
            for (const GlyphQuad& g : glyphs_) {
                // Layout was given a pixel origin and height, so the glyph corners are already in
                // pixels and do not pass through ToPixel.
                const UiVertex corners[4] = {{{g.min.x, g.min.y}, {g.uvMin.x, g.uvMin.y}, color},
                                             {{g.max.x, g.min.y}, {g.uvMax.x, g.uvMin.y}, color},
                                             {{g.max.x, g.max.y}, {g.uvMax.x, g.uvMax.y}, color},
                                             {{g.min.x, g.max.y}, {g.uvMin.x, g.uvMax.y}, color}};
                for (int k : {0, 1, 2, 0, 2, 3}) {
                    out_.vertices.push_back(corners[k]);
                }
            }
        }
    }

    // Four arms around an empty middle, each with a dark edge so that it reads on sky and ground alike.
    void Cross(const CentreMark& mark, const Rect& r, float alpha)
    {
        glm::vec2 c = (r.min + r.max) * 0.5f;
        float g = mark.gap;
        float l = mark.armLength;
        float t = mark.thickness * 0.5f;
        // Left, right, upper and lower arm. With a gap of 4 and an arm length of 10, the left one
        // runs from 14 to 4 units left of the middle.
        const Rect arms[4] = {{{c.x - g - l, c.y - t}, {c.x - g, c.y + t}},
                              {{c.x + g, c.y - t}, {c.x + g + l, c.y + t}},
                              {{c.x - t, c.y + g}, {c.x + t, c.y + g + l}},
                              {{c.x - t, c.y - g - l}, {c.x + t, c.y - g}}};
        glm::vec4 edge{0.0f, 0.0f, 0.0f, 0.5f * mark.color.a};
        // All the dark edges go down before any arm, so that with a small gap the edge of one arm
        // cannot darken its neighbour.
        for (const Rect& arm : arms) {
            Quad({arm.min - glm::vec2(1.0f), arm.max + glm::vec2(1.0f)}, edge, alpha);
        }
        for (const Rect& arm : arms) {
            Quad(arm, mark.color, alpha);
        }
    }

    // A frame just outside the rect, so the focused element's own look stays as it is.
    void Frame(const Rect& r, float alpha)
    {
        float w = kFocusFrameWidth;
        // The top and bottom bars reach out over the corners and the side bars stop at the rect.
        // Nothing overlaps, so a half faded frame has no darker corners.
        Quad({{r.min.x - w, r.max.y}, {r.max.x + w, r.max.y + w}}, kFocusFrame, alpha);
        Quad({{r.min.x - w, r.min.y - w}, {r.max.x + w, r.min.y}}, kFocusFrame, alpha);
        Quad({{r.min.x - w, r.min.y}, {r.min.x, r.max.y}}, kFocusFrame, alpha);
        Quad({{r.max.x, r.min.y}, {r.max.x + w, r.max.y}}, kFocusFrame, alpha);
    }

    // The first match wins, so the order matters: a button that carries its own image is reported
    // as "button", not "image".
    static const char* KindOf(const GameObject& o)
    {
        if (o.GetComponent<Button>() != nullptr) {
            return "button";
        }
        if (o.GetComponent<Slider>() != nullptr) {
            return "slider";
        }
        if (o.GetComponent<Joystick>() != nullptr) {
            return "joystick";
        }
        if (o.GetComponent<Text>() != nullptr) {
            return "text";
        }
        if (o.GetComponent<Image>() != nullptr) {
            return "image";
        }
        return "panel";
    }

    // Keeps Element from writing a button's caption or name over a text that already sits on it or
    // beneath it.
    static bool HasLabelBelow(const GameObject& o)
    {
        return o.GetComponent<Text>() != nullptr || o.GetComponentInChildren<Text>() != nullptr;
    }

    // Draws one object and then its subtree. The object's own look comes first, its entries in
    // targets and elements next, then the children, and last the focus frame; what is added later
    // lies on top. The alpha passed in is the product of the enabled groups met so far on the way
    // down.
    void Element(GameObject& o, const Rect& r, float alpha)
    {
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25. A disabled group changes nothing.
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
        if (image != nullptr && image->Enabled()) {
            // The track covers the whole rect, so it stays visible where the fill above it ends.
            Quad(r, image->track, alpha);
            if (image->sprite.HasPixels()) {
                PictureQuad(*image, r, alpha);
            } else {
                Rect filled = r;
                filled.max.x = r.min.x + r.Size().x * image->FillAmount();
                Quad(filled, StandIn(*image), alpha);
            }
        } else if (button != nullptr && button->Enabled()) {
            // The plate is drawn only for a button without an enabled image of its own, at half
            // opacity while it cannot be used.
            Quad(r, kButtonPlate, alpha * (button->IsInteractable() ? 1.0f : 0.5f));
        }
        if (slider != nullptr && slider->Enabled()) {
            Rect track = r;
            float middle = (r.min.y + r.max.y) * 0.5f;
            // This is half the bar's thickness. A slider 60 high gets 12, hence a track 24 high
            // and a handle 24 wide and 48 high.
            float thick = std::min(r.Size().y * 0.3f, 12.0f);
            track.min.y = middle - thick;
            track.max.y = middle + thick;
            Quad(track, kSliderTrack, alpha);
            Rect fill = track;
            fill.max.x = track.min.x + track.Size().x * slider->NormalizedValue();
            Quad(fill, kSliderFill, alpha);
            Rect handle;
            // The handle is centred on the end of the fill, so at either end of the range it
            // stands out past the track by its half width.
            handle.min = {fill.max.x - thick, middle - thick * 2.0f};
            handle.max = {fill.max.x + thick, middle + thick * 2.0f};
            Quad(handle, kSliderHandle, alpha);
        }
        if (const Joystick* stick = o.GetComponent<Joystick>(); stick && stick->Enabled()) {
            Quad(r, {1.0f, 1.0f, 1.0f, 0.15f}, alpha);
        }
        UiElement element;
        element.object = Ref<GameObject>(o);
        element.name = o.Name();
        element.kind = KindOf(o);
        glm::vec2 a = ToPixel(r.min);
        glm::vec2 b = ToPixel(r.max);
        // Pixel y is flipped, so the smaller y comes from the rect's upper corner; HitTest and
        // VisibleCentre need min to be below max on both axes.
        element.min = {a.x, b.y};
        element.max = {b.x, a.y};
        element.opacity = alpha;
        element.focused = &o == focused_;
        if (image != nullptr && image->Enabled() && !image->caption.empty()) {
            element.text = image->caption;
            Label(image->caption, CaptionRect(*image, r), kLabel, alpha);
        }
        if (const EdgeGlow* glow = o.GetComponent<EdgeGlow>(); glow && glow->Enabled()) {
            Glow(*glow, r, alpha);
        }
        if (text != nullptr && text->Enabled()) {
            // The caption is joined on only when both parts have words: "Score" and "12" give
            // "Score 12". With an empty text the caption is not shown either.
            element.text = text->caption.empty() || text->GetText().empty() ? text->GetText()
                                                                            : text->caption + " " + text->GetText();
            Label(element.text, r, text->color, alpha);
        } else if (button != nullptr && button->Enabled() && !HasLabelBelow(o)) {
            // A button with no text of its own shows the words the scene gave it, or else its name.
            element.text = button->caption.empty() ? o.Name() : button->caption;
            Label(element.text, r, kLabel, alpha);
        }
        if (const CentreMark* mark = o.GetComponent<CentreMark>(); mark && mark->Enabled()) {
            Cross(*mark, r, alpha);
        }
        // An enabled image marked raycastTarget takes the pointer even if a press on it does
        // nothing, which is how a plain panel shields what lies behind it.
        bool blocks = image != nullptr && image->Enabled() && image->raycastTarget;
        if (blocks || button != nullptr || slider != nullptr || o.GetComponent<PointerEvents>() != nullptr ||
            o.GetComponent<Joystick>() != nullptr) {
            if (CanvasGroup::AllowsRaycasts(o)) {
                // Added before the children's targets, so that a button on a panel is found ahead
                // of the panel by the backward search in HitTest.
                out_.targets.push_back({Ref<GameObject>(o), element.min, element.max});
                element.pointerTarget = true;
            }
        }
        // Moved from here on, so every field must be set before this line. Parents come before
        // their children in the list.
        out_.elements.push_back(std::move(element));
        Children(o, r, alpha);
        if (&o == focused_) {
            // Drawn after the children so that they cannot cover it; siblings that come later
            // still can.
            Frame(r, alpha);
        }
    }

    // Works in two passes, since the size of a row or column depends on how many there are. A
    // child with a RectTransform is placed by it, a nested canvas takes the whole rect, widgets
    // are stacked in rows, and other objects share the width in columns.
    void Children(GameObject& o, const Rect& r, float alpha)
    {
        int rows = 0;
        int columns = 0;
        for (GameObject* child : o.Children()) {
            if (child->ActiveSelf() && child->GetComponent<RectTransform>() == nullptr &&
                child->GetComponent<Canvas>() == nullptr) {
                // The conditions here must match those of the placing loop below; a child counted
                // differently would shift or squeeze the others.
                ++(IsWidget(*child) ? rows : columns);
            }
        }
        // Widgets of the parent itself keep its middle; panels beside them share the width around it.
        float columnStep = columns > 0 ? r.Size().x / static_cast<float>(columns) : 0.0f;
        int column = 0;
        // In a parent 400 high, 3 rows could be 112 each and are held to 56, while 10 rows get 360
        // / 10 - 8 = 28, so the stack stays within nine tenths of the height.
        float rowHeight =
            rows > 0 ? std::min(kRowHeight, r.Size().y * 0.9f / static_cast<float>(rows) - kRowGap) : 0.0f;
        float columnWidth = std::min(kColumnWidth, r.Size().x * 0.8f);
        // There is one gap fewer than rows: three rows of 56 take 3 x 64 - 8 = 184. Without rows
        // the value is negative, but then no child reads it.
        float blockHeight = static_cast<float>(rows) * (rowHeight + kRowGap) - kRowGap;
        float top = (r.min.y + r.max.y) * 0.5f + blockHeight * 0.5f;
        float left = (r.min.x + r.max.x - columnWidth) * 0.5f;
        int row = 0;
        for (GameObject* child : o.Children()) {
            if (!child->ActiveSelf()) {
                continue;
            }
            // The parent's rect is the starting point; a nested canvas keeps it whole, and a
            // column changes only its left and right edges.
            Rect place = r;
            if (const RectTransform* rect = child->GetComponent<RectTransform>()) {
                place = FromRectTransform(*rect, r);
            } else if (child->GetComponent<Canvas>() == nullptr && IsWidget(*child)) {
                // With y up, rows are counted down from the top, so the first child is the
                // uppermost.
                place.max.y = top - static_cast<float>(row) * (rowHeight + kRowGap);
                place.min.y = place.max.y - rowHeight;
                place.min.x = left;
                place.max.x = left + columnWidth;
                ++row;
            } else if (child->GetComponent<Canvas>() == nullptr) {
                // Three columns in a parent 1200 wide start 0, 400 and 800 units from its left
                // edge, each over the full height.
                place.min.x = r.min.x + columnStep * static_cast<float>(column);
                place.max.x = place.min.x + columnStep;
                ++column;
            }
            Element(*child, place, alpha);
        }
    }

    // A reference to the caller's view, which has to outlive the builder.
    UiView& out_;
    float height_;
    float scale_;
    // May be null: Label then draws nothing, while the elements still carry their text.
    const UiFont* font_;
    const GameObject* focused_;
    Rect screen_;
    std::vector<GlyphQuad> glyphs_;
};

// Starts at the parent, so a canvas does not count itself. Whether the canvas above is enabled is
// not asked: hiding an outer canvas hides those nested in it too.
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

// The bounds include min but not max, so of two targets that meet at x = 100, pixel 100 belongs to
// the right one alone. Targets whose object is gone are passed over, as a view can outlive the
// objects it shows.
const UiTarget* UiView::HitTest(glm::vec2 pixel) const
{
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (it->object && pixel.x >= it->min.x && pixel.x < it->max.x && pixel.y >= it->min.y && pixel.y < it->max.y) {
            return &*it;
        }
    }
    return nullptr;
}

// The pointer refers into the elements list, so it holds only as long as that list is neither
// changed nor destroyed.
const UiElement* UiView::ElementOf(const GameObject& object) const
{
    for (const UiElement& e : elements) {
        if (e.object.Get() == &object) {
            return &e;
        }
    }
    return nullptr;
}

// Cuts the element to the window before taking the middle: one from (-100, 0) to (300, 50) in a
// window of 800 by 600 gives (150, 25). On false, with nothing visible, centre is left untouched.
bool UiView::VisibleCentre(const UiElement& element, glm::vec2& centre) const
{
    glm::vec2 lo = glm::max(element.min, glm::vec2(0.0f));
    glm::vec2 hi = glm::min(element.max, glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    if (hi.x <= lo.x || hi.y <= lo.y) {
        return false;
    }
    centre = (lo + hi) * 0.5f;
    return true;
}

std::string UiView::ToJson() const
{
    // Rounds to hundredths, in double, so that the dump shows 10.13 and not the long tail of
    // digits a float would bring.
    auto round = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    // The ordered kind of JSON keeps keys in the order they are added, which keeps dumps easy to
    // read and compare.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const UiElement& e : elements) {
        nlohmann::ordered_json item;
        item["name"] = e.name;
        item["kind"] = e.kind;
        item["rect"] = {round(e.min.x), round(e.min.y), round(e.max.x), round(e.max.y)};
        item["text"] = e.text;
        item["opacity"] = round(e.opacity);
        item["pointer_target"] = e.pointerTarget;
        item["focused"] = e.focused;
        list.push_back(std::move(item));
    }
    nlohmann::ordered_json out;
    out["width"] = width;
    out["height"] = height;
    out["elements"] = std::move(list);
    // Names and texts come from the scenes; a broken UTF-8 sequence is replaced rather than failing the dump.
    return out.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {
constexpr PerWorld<UiScreen> kScreen{};
} // namespace

// Gives a reference that can be changed, so a size set through it is what Tap lays the interface
// out at.
UiScreen& UiScreen::Of(World& world)
{
    return kScreen(world);
}

UiView BuildUi(World& world, int width, int height, const UiFont* font)
{
    UiView view;
    view.width = width;
    view.height = height;
    // Without an area there is nothing to lay out, and the scale would be zero or negative; the
    // caller gets a view with empty lists.
    if (width <= 0 || height <= 0) {
        return view;
    }
    std::vector<Canvas*> canvases;
    world.FindObjectsOfType<Canvas>(canvases);
    // Nested canvases are reached through the tree of the outer one; kept here, they would be
    // drawn twice.
    std::erase_if(canvases, [](Canvas* c) { return !c->IsActiveAndEnabled() || UnderAnotherCanvas(c->gameObject()); });
    // A higher sortingOrder is drawn later, and so lies on top and is hit first. The sort is
    // stable, so canvases of equal order keep the order in which they were found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    const EventSystem* events = EventSystem::Current(world);
    // Without an event system no object counts as focused, and no frame is drawn.
    Builder builder(view, width, height, font, events != nullptr ? events->CurrentSelectedGameObject() : nullptr);
    for (Canvas* canvas : canvases) {
        builder.DrawCanvas(canvas->gameObject());
    }
    return view;
}

} // namespace dz
