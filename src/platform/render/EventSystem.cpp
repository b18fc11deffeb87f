/*
 * Turns arrow, Return and Space key presses into focus moves, slider steps and button clicks.
 * Update reads the keys, builds a fresh layout for that frame and hands it to Submit or Navigate,
 * or moves a focused slider itself. All of them use the same test of whether an element can be
 * selected, so one that is covered, off screen or not taking input can neither receive the focus
 * by keyboard nor act on a key.
 */
#include "platform/render/EventSystem.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/UiView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/SelectableNeighbours.hpp"
#include "platform/ui/Slider.hpp"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace dz {

namespace {

// Where a finger would press element, if the player can select it there: a button or slider that takes input,
// with part of it on screen and nothing else on top at that point.
bool SelectableAt(const UiView& view, const UiElement& element, glm::vec2& centre)
{
    const GameObject* object = element.object.Get();
    if (object == nullptr || !element.pointerTarget || !view.VisibleCentre(element, centre)) {
        return false;
    }
    const Button* button = object->GetComponent<Button>();
    const Slider* slider = object->GetComponent<Slider>();
    bool takesInput =
        (button != nullptr && button->IsInteractable()) || (slider != nullptr && slider->IsInteractable());
    // The hit test is made at the centre of the visible part, which is also the point Navigate
    // measures distances from. An element covered just there is refused even if its edges show.
    const UiTarget* top = view.HitTest(centre);
    return takesInput && top != nullptr && top->object.Get() == object;
}

} // namespace

EventSystem* EventSystem::Current(World& world)
{
    // The event system is the only kind of focus keeper, so the focus the buttons see is the one that navigates.
    return dynamic_cast<EventSystem*>(UiFocus::Current(world));
}

bool EventSystem::Navigate(const UiView& view, glm::vec2 direction)
{
    GameObject* current = CurrentSelectedGameObject();
    glm::vec2 from(0.0f);
    const UiElement* focused = current != nullptr ? view.ElementOf(*current) : nullptr;
    bool onScreen = focused != nullptr && SelectableAt(view, *focused, from);
    if (onScreen) {
        if (const auto* neighbours = current->GetComponent<SelectableNeighbours>()) {
            // The vertical part is looked at first, with negative y meaning up, and right is what
            // remains when no other test holds.
            const Ref<GameObject>* named = direction.y < 0.0f   ? &neighbours->up
                                           : direction.y > 0.0f ? &neighbours->down
                                           : direction.x < 0.0f ? &neighbours->left
                                                                : &neighbours->right;
            // A named neighbour that is unset, not in this layout or not selectable now does not
            // block the move: the search by position below takes over.
            const UiElement* next = named->Get() != nullptr ? view.ElementOf(*named->Get()) : nullptr;
            glm::vec2 at(0.0f);
            if (next != nullptr && SelectableAt(view, *next, at)) {
                SetSelectedGameObject(named->Get());
                return true;
            }
        }
    }
    // The nearest in the direction, favouring those straight ahead: the projection over the squared distance.
    GameObject* best = nullptr;
    // Starting at zero with a strict comparison means that of two equal scores the element earlier
    // in the layout wins.
    float bestScore = 0.0f;
    glm::vec2 middle(static_cast<float>(view.width) * 0.5f, static_cast<float>(view.height) * 0.5f);
    float bestFirst = std::numeric_limits<float>::max();
    for (const UiElement& e : view.elements) {
        glm::vec2 at(0.0f);
        if (e.object.Get() == current || !SelectableAt(view, e, at)) {
            continue;
        }
        if (!onScreen) {
            // Nothing focused on this screen: the selectable nearest the middle, where a screen keeps its main
            // items, whatever the direction.
            float off = glm::dot(at - middle, at - middle);
            if (off < bestFirst) {
                bestFirst = off;
                best = e.object.Get();
            }
            continue;
        }
        glm::vec2 way = at - from;
        float ahead = glm::dot(way, direction);
        float distance = glm::dot(way, way);
        // Drops what lies behind or exactly to the side, and a centre on the same point, which
        // would divide by zero.
        if (ahead <= 0.0f || distance <= 0.0f) {
            continue;
        }
        // Moving right, an element at (100, 0) from the focus scores 100 / 10000 = 0.01 and one at
        // (60, 60) scores 60 / 7200 = 0.0083, so the one straight ahead wins although it is
        // farther away.
        float score = ahead / distance;
        if (score > bestScore) {
            bestScore = score;
            best = e.object.Get();
        }
    }
    if (best == nullptr) {
        // The focus stays where it was.
        return false;
    }
    SetSelectedGameObject(best);
    return true;
}

bool EventSystem::Submit(const UiView& view)
{
    GameObject* current = CurrentSelectedGameObject();
    const UiElement* focused = current != nullptr ? view.ElementOf(*current) : nullptr;
    glm::vec2 at(0.0f);
    // The focus may have outlived the element's place on screen, so it is tested again before the
    // press. A focused slider passes this test but has no Button, and so gives false below.
    if (focused == nullptr || !SelectableAt(view, *focused, at)) {
        return false;
    }
    Button* button = current->GetComponent<Button>();
    return button != nullptr && button->Click();
}

void EventSystem::Update()
{
    Input& input = Input::Of(GetWorld());
    glm::vec2 direction(0.0f);
    // One direction at most per frame: with several arrows pressed at once the first in this order
    // counts, so no diagonal reaches Navigate.
    if (input.GetKeyDown(Key::UpArrow)) {
        direction = {0.0f, -1.0f};
    } else if (input.GetKeyDown(Key::DownArrow)) {
        direction = {0.0f, 1.0f};
    } else if (input.GetKeyDown(Key::LeftArrow)) {
        direction = {-1.0f, 0.0f};
    } else if (input.GetKeyDown(Key::RightArrow)) {
        direction = {1.0f, 0.0f};
    }
    bool submit = input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::Space);
    // Leaves before the layout is built, so frames without a key press do not pay for it.
    if (direction == glm::vec2(0.0f) && !submit) {
        return;
    }
    const UiScreen& screen = UiScreen::Of(GetWorld());
    UiView view = BuildUi(GetWorld(), screen.width, screen.height, nullptr);
    // A press wins over an arrow that went down in the same frame.
    if (submit) {
        Submit(view);
        return;
    }
    GameObject* current = CurrentSelectedGameObject();
    Slider* slider = current != nullptr ? current->GetComponent<Slider>() : nullptr;
    const UiElement* focused = current != nullptr ? view.ElementOf(*current) : nullptr;
    glm::vec2 at(0.0f);
    // Up and Down still move the focus off a slider. Left and Right do so only when the slider
    // cannot be selected at the moment.
    if (slider != nullptr && direction.x != 0.0f && focused != nullptr && SelectableAt(view, *focused, at)) {
        // On a slider from 0 to 5 the step is 0.5, so Right at 2 asks for 2.5 and Left for 1.5.
        float step = (slider->MaxValue() - slider->MinValue()) / 10.0f;
        slider->Slide(slider->Value() + step * direction.x);
        return;
    }
    Navigate(view, direction);
}

} // namespace dz
