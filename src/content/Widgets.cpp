/*
 * Helpers that scene builders use to create interface objects and lay them out. The Add functions
 * make a named child under a parent through AddWidget and return the component or object for
 * further wiring. The placing functions all reach the object's RectTransform through RectOf and
 * overwrite its layout, so the last placement wins.
 */
#include "content/Widgets.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

#include <utility>

namespace dz::content {

// Reuses a RectTransform the object already has, so an object can be placed again without gaining
// a second one.
RectTransform& RectOf(GameObject& o)
{
    if (auto* rect = o.GetComponent<RectTransform>()) {
        return *rect;
    }
    return o.AddComponent<RectTransform>();
}

RectTransform& Place(GameObject& o, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec2 pivot)
{
    RectTransform& rect = RectOf(o);
    // Both anchors sit on one point, so size is the widget's own size and does not grow with the
    // parent.
    rect.anchorMin = rect.anchorMax = anchor;
    rect.pivot = pivot;
    rect.anchoredPosition = offset;
    rect.sizeDelta = size;
    return rect;
}

RectTransform& PlaceInCorner(GameObject& o, glm::vec2 corner, glm::vec2 offset, glm::vec2 size)
{
    // The corner serves as anchor and pivot alike, so offset runs from the parent's corner to the
    // widget's same corner. At the bottom right, {-40, 40} leaves a margin of 40 on both sides.
    return Place(o, corner, offset, size, corner);
}

RectTransform& Span(GameObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offset, glm::vec2 size)
{
    RectTransform& rect = RectOf(o);
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = kCentre;
    rect.anchoredPosition = offset;
    rect.sizeDelta = size;
    return rect;
}

RectTransform& Stretch(GameObject& o)
{
    // With the anchors on opposite corners, zero offset and zero size make the widget cover its
    // parent exactly.
    return Span(o, kBottomLeft, kTopRight, glm::vec2(0.0f), glm::vec2(0.0f));
}

GameObject& AddWidget(World& world, const std::string& name, GameObject& parent)
{
    return world.CreateGameObject(name, &parent);
}

GameObject& AddPanel(World& world, const std::string& name, GameObject& parent, bool shown)
{
    GameObject& panel = AddWidget(world, name, parent);
    panel.SetActive(shown);
    return panel;
}

Text& AddText(World& world, const std::string& name, GameObject& parent, std::string_view words)
{
    Text& text = AddWidget(world, name, parent).AddComponent<Text>();
    text.SetText(words);
    return text;
}

Image& AddImage(World& world, const std::string& name, GameObject& parent)
{
    return AddWidget(world, name, parent).AddComponent<Image>();
}

Slider& AddSlider(World& world, const std::string& name, GameObject& parent, float min, float max)
{
    Slider& slider = AddWidget(world, name, parent).AddComponent<Slider>();
    slider.SetMinValue(min);
    slider.SetMaxValue(max);
    return slider;
}

Button& AddButton(World& world, const std::string& name, GameObject& parent)
{
    return AddWidget(world, name, parent).AddComponent<Button>();
}

// Builds on the overload without a handler, then moves onClick into the button's persistent
// listeners.
Button& AddButton(World& world, const std::string& name, GameObject& parent, std::function<void()> onClick)
{
    Button& button = AddButton(world, name, parent);
    button.onClick.AddPersistentListener(std::move(onClick));
    return button;
}

} // namespace dz::content
