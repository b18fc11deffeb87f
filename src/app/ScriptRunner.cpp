#include "app/ScriptRunner.hpp"

#include "app/Messages.hpp"

#include "platform/ads/AdRuntime.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Joystick.hpp"
#include "platform/input/Key.hpp"
#include "platform/input/PointerEvents.hpp"
#include "platform/render/UiView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Slider.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace dz::app {

namespace {

std::string Pixels(glm::vec2 at)
{
    std::ostringstream out;
    out << "(" << std::lround(at.x) << ", " << std::lround(at.y) << ")";
    return out.str();
}

// Why an active object is left out of the layout: the canvas it should be on, or a group above it faded out.
std::string WhyNotLaidOut(const GameObject& object)
{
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
        return "its canvas " + Quoted(canvas->Name()) + " is hidden";
    }
    for (const GameObject* up = &object; up != nullptr; up = up->Parent()) {
        const CanvasGroup* group = up->GetComponent<CanvasGroup>();
        if (group != nullptr && group->Enabled() && group->Alpha() <= 0.0f) {
            return up == &object ? "its canvas group is at zero opacity"
                                 : "the group " + Quoted(up->Name()) + " above it is at zero opacity";
        }
    }
    return "it is not laid out";
}

// A finger pressing object where it is drawn, on the window's layout at the World's screen size.
bool Tap(World& world, const std::string& name, std::string& why)
{
    GameObject* object = world.Find(name);
    if (object == nullptr) {
        why = "no active object named " + Quoted(name);
        return false;
    }
    const UiScreen& screen = UiScreen::Of(world);
    UiView view = BuildUi(world, screen.width, screen.height, nullptr);
    const UiElement* element = view.ElementOf(*object);
    if (element == nullptr) {
        why = Quoted(name) + " is not drawn: " + WhyNotLaidOut(*object);
        return false;
    }
    glm::vec2 at(0.0f);
    if (!view.VisibleCentre(*element, at)) {
        bool empty = element->max.x <= element->min.x || element->max.y <= element->min.y;
        why = Quoted(name) + (empty ? " is not drawn: it has zero size" : " is not drawn: it is off screen at ") +
              (empty ? std::string() : Pixels(element->min) + "-" + Pixels(element->max)) + " on " +
              std::to_string(screen.width) + "x" + std::to_string(screen.height);
        return false;
    }
    if (!element->pointerTarget) {
        why = Quoted(name) + " does not take the pointer" +
              (CanvasGroup::AllowsRaycasts(*object) ? "" : ": a canvas group above lets it through");
        return false;
    }
    const UiTarget* top = view.HitTest(at);
    GameObject* hit = top != nullptr ? top->object.Get() : nullptr;
    if (hit != object) {
        why = Quoted(name) + " is covered at " + Pixels(at) + " by " +
              (hit != nullptr ? Quoted(hit->Name()) : std::string("nothing"));
        return false;
    }
    if (Button* button = object->GetComponent<Button>()) {
        if (!button->IsInteractable()) {
            why = Quoted(name) + " is not interactable";
            return false;
        }
        button->Click();
        return true;
    }
    if (Slider* slider = object->GetComponent<Slider>()) {
        // A finger on a slider puts its handle where it pressed: the middle of the track.
        if (!slider->IsInteractable()) {
            why = Quoted(name) + " is not interactable";
            return false;
        }
        float width = element->max.x - element->min.x;
        float t = std::clamp((at.x - element->min.x) / width, 0.0f, 1.0f);
        slider->Slide(slider->MinValue() + t * (slider->MaxValue() - slider->MinValue()));
        return true;
    }
    if (object->GetComponent<PointerEvents>() != nullptr) {
        Input::Of(world).Hover(*object);
        return true;
    }
    if (object->GetComponent<Joystick>() != nullptr) {
        why = Quoted(name) + " is a joystick: a tap at its middle pushes nothing (steer with axis)";
        return false;
    }
    why = Quoted(name) + " is a picture: nothing there takes a press";
    return false;
}

} // namespace

ScriptRunner::State ScriptRunner::BeforeFrame(World& world)
{
    // Lines logged since the last call were logged in the frame just played (or by steps run before it), which
    // is the frame a step starting now has seen: they count for it, and nothing earlier does.
    std::uint64_t frameLogMark = frameLogMark_;
    frameLogMark_ = world.GetLog().Written();
    while (state_ == State::Running) {
        if (next_ >= script_.Steps().size()) {
            state_ = State::Done;
            break;
        }
        const ScriptStep& step = script_.Steps()[next_];
        if (!stepStarted_) {
            stepStarted_ = true;
            stepStartTime_ = world.Clock().UnscaledTime();
            stepLogMark_ = frameLogMark;
            world.GetTimeline().Record("input").Str("name", "script").Str("value", Script::Describe(step)).Int(
                "line", step.line);
        }
        if (!Run(world, step)) {
            break;
        }
        stepStarted_ = false;
        ++next_;
    }
    return state_;
}

bool ScriptRunner::Fail(const ScriptStep& step, const std::string& why)
{
    std::ostringstream text;
    text << "script line " << step.line << " (" << Script::Describe(step) << "): " << why;
    error_ = text.str();
    state_ = State::Failed;
    return false;
}

bool ScriptRunner::RunNow(World& world, const ScriptStep& step, std::string& why)
{
    using Kind = ScriptStep::Kind;
    switch (step.kind) {
    case Kind::Click: {
        GameObject* object = world.Find(step.name);
        Button* button = object != nullptr ? object->GetComponent<Button>() : nullptr;
        if (button == nullptr) {
            why = "no active button named " + Quoted(step.name);
            return false;
        }
        if (!button->IsInteractable()) {
            why = Quoted(step.name) + " is not interactable";
            return false;
        }
        button->Click();
        return true;
    }
    case Kind::Tap: return Tap(world, step.name, why);
    case Kind::Key: {
        Key key = KeyFromName(step.name);
        if (key == Key::None) {
            why = "no key named " + Quoted(step.name);
            return false;
        }
        Input::Of(world).PressKey(key);
        return true;
    }
    case Kind::Axis:
        Input::Of(world).SetAxis(step.name, static_cast<float>(step.value));
        return true;
    case Kind::Hover: {
        GameObject* object = world.Find(step.name);
        if (object == nullptr) {
            why = "no active object named " + Quoted(step.name);
            return false;
        }
        Input::Of(world).Hover(*object);
        return true;
    }
    case Kind::Slider: {
        GameObject* object = world.Find(step.name);
        Slider* slider = object != nullptr ? object->GetComponent<Slider>() : nullptr;
        if (slider == nullptr) {
            why = "no active slider named " + Quoted(step.name);
            return false;
        }
        slider->Slide(static_cast<float>(step.value));
        return true;
    }
    default: why = "not a step that runs at once"; return false;
    }
}

bool ScriptRunner::Run(World& world, const ScriptStep& step)
{
    double elapsed = world.Clock().UnscaledTime() - stepStartTime_;
    auto timedOut = [&] { return GameClock::HasPassed(elapsed, step.value); };
    using Kind = ScriptStep::Kind;
    switch (step.kind) {
    case Kind::Wait:
        return timedOut();
    case Kind::WaitUntilActive:
        if (world.Find(step.name) != nullptr) {
            return true;
        }
        return timedOut() ? Fail(step, "gave up waiting") : false;
    case Kind::WaitUntilScene:
        if (world.Scenes().ActiveSceneName() == step.name) {
            return true;
        }
        return timedOut() ? Fail(step, "gave up waiting") : false;
    case Kind::WaitUntilLog: {
        const auto& lines = world.GetLog().Lines();
        std::uint64_t unseen = world.GetLog().Written() - stepLogMark_;
        std::size_t from = unseen >= lines.size() ? 0 : lines.size() - static_cast<std::size_t>(unseen);
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (lines[i].text == step.name) {
                return true;
            }
        }
        stepLogMark_ = world.GetLog().Written();
        return timedOut() ? Fail(step, "gave up waiting") : false;
    }
    case Kind::Click:
    case Kind::Tap:
    case Kind::Key:
    case Kind::Axis:
    case Kind::Hover:
    case Kind::Slider: {
        std::string why;
        return RunNow(world, step, why) || Fail(step, why);
    }
    case Kind::Background: {
        // Away for the step's time, then back: the app-state notices go out as the device would send them.
        AdRuntime& ads = AdRuntime::Of(world);
        if (!timedOut()) {
            ads.SetInBackground(true);
            return false;
        }
        ads.SetInBackground(false);
        return true;
    }
    case Kind::Quit:
        state_ = State::Quit;
        return false;
    }
    return true;
}

} // namespace dz::app
