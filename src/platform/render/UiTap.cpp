/*
 * Works out whether a press at the middle of an object's visible part would reach it, and performs
 * that press. Tap lays the interface out afresh with BuildUi and hands the view to WhyNotTappable,
 * which runs through the obstacles in order: not laid out, not visible, no pointer target,
 * covered, not interactable. An empty answer lets Tap act on the object's component; otherwise the
 * words go back to the caller and nothing is pressed.
 */
#include "platform/render/UiTap.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Joystick.hpp"
#include "platform/input/PointerEvents.hpp"
#include "platform/render/UiView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Slider.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace dz {

namespace {

std::string Named(const GameObject& object)
{
    return "'" + object.Name() + "'";
}

std::string Pixels(glm::vec2 at)
{
    std::ostringstream out;
    out << "(" << std::lround(at.x) << ", " << std::lround(at.y) << ")";
    return out.str();
}

// Why an active object is left out of the layout: the canvas it should be on, or a group above it faded out.
std::string WhyNotLaidOut(const GameObject& object)
{
    if (!object.ActiveInHierarchy()) {
        return "it is inactive";
    }
    // The walk does not stop at the first canvas, so the outermost one is kept. That is the canvas
    // BuildUi starts from, as it leaves out canvases nested under another.
    const GameObject* canvas = nullptr;
    for (const GameObject* up = &object; up != nullptr; up = up->Parent()) {
        if (up->GetComponent<Canvas>() != nullptr) {
            canvas = up;
        }
    }
    if (canvas == nullptr) {
        return "it is on no canvas";
    }
    if (!canvas->GetComponent<Canvas>()->IsActiveAndEnabled()) {
        return "its canvas " + Named(*canvas) + " is hidden";
    }
    for (const GameObject* up = &object; up != nullptr; up = up->Parent()) {
        const CanvasGroup* group = up->GetComponent<CanvasGroup>();
        if (group != nullptr && group->Enabled() && group->Alpha() <= 0.0f) {
            return up == &object ? "its canvas group is at zero opacity"
                                 : "the group " + Named(*up) + " above it is at zero opacity";
        }
    }
    return "it is not laid out";
}

bool Interactable(const GameObject& object)
{
    if (const Button* button = object.GetComponent<Button>()) {
        return button->IsInteractable();
    }
    if (const Slider* slider = object.GetComponent<Slider>()) {
        return slider->IsInteractable();
    }
    return true;
}

} // namespace

std::string WhyNotTappable(const UiView& view, GameObject& object, glm::vec2& at)
{
    // ElementOf finds nothing when BuildUi never reached the object, and at is then left as the
    // caller set it.
    const UiElement* element = view.ElementOf(object);
    if (element == nullptr) {
        return Named(object) + " is not drawn: " + WhyNotLaidOut(object);
    }
    if (!view.VisibleCentre(*element, at)) {
        // VisibleCentre fails both for a rect without area and for one outside the window, so the
        // two are told apart here.
        bool empty = element->max.x <= element->min.x || element->max.y <= element->min.y;
        if (empty) {
            return Named(object) + " is not drawn: it has zero size";
        }
        return Named(object) + " is not drawn: it is off screen at " + Pixels(element->min) + "-" +
               Pixels(element->max) + " on " + std::to_string(view.width) + "x" + std::to_string(view.height);
    }
    if (!element->pointerTarget) {
        return Named(object) + " does not take the pointer" +
               (CanvasGroup::AllowsRaycasts(object) ? "" : ": a canvas group above lets it through");
    }
    const UiTarget* top = view.HitTest(at);
    GameObject* hit = top != nullptr ? top->object.Get() : nullptr;
    if (hit != &object) {
        return Named(object) + " is covered at " + Pixels(at) + " by " +
               (hit != nullptr ? Named(*hit) : std::string("nothing"));
    }
    if (!Interactable(object)) {
        return Named(object) + " is not interactable";
    }
    return {};
}

bool Tap(World& world, GameObject& object, std::string& why)
{
    // No font is passed: labels add only vertices, so rects and pointer targets come out the same
    // without one.
    const UiScreen& screen = UiScreen::Of(world);
    UiView view = BuildUi(world, screen.width, screen.height, nullptr);
    glm::vec2 at(0.0f);
    why = WhyNotTappable(view, object, at);
    if (!why.empty()) {
        return false;
    }
    // The order of these cases decides for an object with several components: one with both a
    // button and pointer listeners is clicked and gets no Hover.
    if (Button* button = object.GetComponent<Button>()) {
        button->Click();
        return true;
    }
    if (Slider* slider = object.GetComponent<Slider>()) {
        // A finger on a slider puts its handle where it pressed.
        const UiElement* element = view.ElementOf(object);
        float width = element->max.x - element->min.x;
        // The point is the middle of the visible part, not of the whole slider. With a rect from x
        // = -100 to 300, at.x is 150 and t is 250 / 400 = 0.625. The width is above zero, since
        // VisibleCentre has succeeded.
        float t = std::clamp((at.x - element->min.x) / width, 0.0f, 1.0f);
        slider->Slide(slider->MinValue() + t * (slider->MaxValue() - slider->MinValue()));
        return true;
    }
    if (object.GetComponent<PointerEvents>() != nullptr) {
        Input::Of(world).Hover(object);
        return true;
    }
    if (object.GetComponent<Joystick>() != nullptr) {
        why = Named(object) + " is a joystick: a tap at its middle pushes nothing (steer with axis)";
        return false;
    }
    why = Named(object) + " is a picture: nothing there takes a press";
    return false;
}

} // namespace dz
