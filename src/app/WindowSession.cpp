#include "app/WindowSession.hpp"

#include "app/ScriptRunner.hpp"
#include "platform/ads/AdRuntime.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Joystick.hpp"
#include "platform/input/PointerEvents.hpp"
#include "platform/log/Log.hpp"
#include "platform/trace/Timeline.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Slider.hpp"
#include "shared/names/BattleRoyale.hpp"
#include "shared/names/Levels.hpp"

#include <algorithm>
#include <cmath>

namespace dz::app {

namespace {

constexpr std::string_view kFireButton = names::levels::kFireButton;
constexpr std::string_view kReloadButton = names::levels::kReloadButton;
constexpr std::string_view kJumpButton = names::battle_royale::kJumpButton;
constexpr std::string_view kParachuteButton = names::battle_royale::kParachuteButton;

// The keys a script presses by name; the letters move, reload and fire instead.
bool IsKeyStep(Key key)
{
    return KeyFromName(KeyName(key)) == key && key != Key::None;
}

// A button the World can find by name, so that the step names it and nothing else.
bool Findable(World& world, const GameObject& object)
{
    return world.Find(object.Name()) == &object;
}

} // namespace

void WindowSession::Run(World& world, const ScriptStep& step)
{
    double now = world.Clock().UnscaledTime();
    if (finished_) {
        return;
    }
    std::string why;
    if (!ScriptRunner::RunNow(world, step, why)) {
        world.GetLog().Warning("window input not played: " + why);
        return;
    }
    Write(world, step, now);
}

void WindowSession::Finish(World& world)
{
    if (finished_) {
        return;
    }
    // A run stopped while the app was away was away until then.
    WriteTimeAway(world);
    ScriptStep quit;
    quit.kind = ScriptStep::Kind::Quit;
    Append(quit, world.Clock().UnscaledTime());
    finished_ = true;
}

void WindowSession::Write(World& world, const ScriptStep& step, double at)
{
    Append(step, at);
    world.GetTimeline().Record("input").Str("name", "window").Str("value", Script::Describe(step)).Int("line", lines_);
}

void WindowSession::Append(const ScriptStep& step, double at)
{
    if (!lastStepTime_) {
        lastStepTime_ = 0.0;
    }
    // Steps in the same frame follow each other at once; a later frame's wait for the time between them.
    if (at > *lastStepTime_) {
        ScriptStep wait;
        wait.kind = ScriptStep::Kind::Wait;
        wait.value = at - *lastStepTime_;
        script_ += Script::Format(wait) + "\n";
        ++lines_;
        lastStepTime_ = at;
    }
    script_ += Script::Format(step) + "\n";
    ++lines_;
}

void WindowSession::Release(World& world)
{
    held_.clear();
    stickFinger_.reset();
    stickMoves_ = false;
    dragging_.Reset();
    hovered_.Reset();
    looking_ = false;
    padMove_ = glm::vec2(0.0f);
    padLook_ = glm::vec2(0.0f);
    padFiring_ = false;
    Keys(world);
    SetAxis(world, "LookX", 0.0f, lookX_);
    SetAxis(world, "LookY", 0.0f, lookY_);
}

void WindowSession::FollowVisibility(World& world)
{
    double now = world.Clock().UnscaledTime();
    bool away = hidden_ || (unfocused_ && PhoneLike());
    if (away && !awaySince_) {
        Release(world);
        awaySince_ = now;
    } else if (!away && awaySince_ && WriteTimeAway(world)) {
        AdRuntime::Of(world).SetInBackground(false);
    }
}

bool WindowSession::WriteTimeAway(World& world)
{
    if (!awaySince_) {
        return false;
    }
    double now = world.Clock().UnscaledTime();
    double since = *awaySince_;
    awaySince_.reset();
    // Gone and back within one frame's events: the game never saw it leave.
    if (now <= since) {
        return false;
    }
    ScriptStep step;
    step.kind = ScriptStep::Kind::Background;
    step.value = now - since;
    Write(world, step, since);
    lastStepTime_ = now;
    return true;
}

// Makes a step only when the value changes. held refers to the member that remembers this axis,
// and it is updated before Run, so an unchanged value is not sent again even if the step was
// refused.
void WindowSession::SetAxis(World& world, const char* axis, float value, float& held)
{
    if (value == held) {
        return;
    }
    held = value;
    ScriptStep step;
    step.kind = ScriptStep::Kind::Axis;
    step.name = axis;
    step.value = value;
    Run(world, step);
}

void WindowSession::Keys(World& world)
{
    auto down = [&](Key a, Key b) { return held_.count(a) != 0 || held_.count(b) != 0 ? 1.0f : 0.0f; };
    if (stickMoves_) {
        return;
    }
    if (padMove_ != glm::vec2(0.0f)) {
        // Pushing the stick up is forward.
        SetAxis(world, "Horizontal", padMove_.x, horizontal_);
        SetAxis(world, "Vertical", -padMove_.y + 0.0f, vertical_);
        return;
    }
    SetAxis(world, "Horizontal", down(Key::D, Key::RightArrow) - down(Key::A, Key::LeftArrow), horizontal_);
    SetAxis(world, "Vertical", down(Key::W, Key::UpArrow) - down(Key::S, Key::DownArrow), vertical_);
}

void WindowSession::SlideTo(World& world, GameObject& object, const UiTarget& target, float x)
{
    const Slider* slider = object.GetComponent<Slider>();
    float width = target.max.x - target.min.x;
    // A target without width would divide by zero below.
    if (slider == nullptr || width <= 0.0f || !Findable(world, object)) {
        return;
    }
    // For a target from x 100 to 300, a pointer at 250 gives t = 0.75, which is 7.5 on a slider
    // from 0 to 10. Past either edge the value stays at that end.
    float t = std::clamp((x - target.min.x) / width, 0.0f, 1.0f);
    float value = slider->MinValue() + t * (slider->MaxValue() - slider->MinValue());
    // Dragging on beyond an end changes nothing, so it adds no lines to the script.
    if (value == slider->Value()) {
        return;
    }
    ScriptStep step;
    step.kind = ScriptStep::Kind::Slider;
    step.name = object.Name();
    step.value = value;
    Run(world, step);
}

void WindowSession::Press(World& world, const UiView& ui, glm::vec2 at, bool fireWhenNothing)
{
    const UiTarget* target = ui.HitTest(at);
    GameObject* object = target != nullptr ? target->object.Get() : nullptr;
    if (object == nullptr) {
        GameObject* fire = fireWhenNothing ? world.Find(kFireButton) : nullptr;
        if (fire != nullptr && fire->GetComponent<Button>() != nullptr) {
            ScriptStep step;
            step.kind = ScriptStep::Kind::Click;
            step.name = std::string(kFireButton);
            Run(world, step);
        }
        return;
    }
    if (object->GetComponent<Slider>() != nullptr) {
        dragging_ = *object;
        dragTarget_ = *target;
        SlideTo(world, *object, *target, at.x);
        return;
    }
    const Button* button = object->GetComponent<Button>();
    if (button == nullptr || !button->IsInteractable()) {
        return;
    }
    if (!Findable(world, *object)) {
        // A script names what it clicks; another active object of the same name would take this click.
        world.GetLog().Warning("window input not played: another object is also named " + object->Name());
        return;
    }
    // Written as a tap, so a replay presses through the same layout; where the press was beside a part of the
    // button something else covers at its middle, the tap would not reach it, and the step is a click by name.
    ScriptStep step;
    step.kind = ScriptStep::Kind::Tap;
    step.name = object->Name();
    const UiTarget* atMiddle = nullptr;
    if (const UiElement* element = ui.ElementOf(*object)) {
        glm::vec2 middle(0.0f);
        if (ui.VisibleCentre(*element, middle)) {
            atMiddle = ui.HitTest(middle);
        }
    }
    // A replay lays taps out at one size: the size of the first one.
    if (!tapSize_ && atMiddle != nullptr && atMiddle->object.Get() == object) {
        tapSize_ = glm::ivec2(width_, height_);
    }
    if (atMiddle == nullptr || atMiddle->object.Get() != object || *tapSize_ != glm::ivec2(width_, height_)) {
        step.kind = ScriptStep::Kind::Click;
    }
    Run(world, step);
}

void WindowSession::Stick(World& world, glm::vec2 at)
{
    glm::vec2 middle = (stick_.min + stick_.max) * 0.5f;
    glm::vec2 half = (stick_.max - stick_.min) * 0.5f;
    if (half.x <= 0.0f || half.y <= 0.0f) {
        return;
    }
    // Each axis is clamped by itself, so a corner gives a full push on both. With the middle at
    // (100, 300) and half 100 each way, a finger at (150, 250) gives (0.5, -0.5): Horizontal 0.5
    // and, after the sign change, Vertical 0.5.
    glm::vec2 push = glm::clamp((at - middle) / half, glm::vec2(-1.0f), glm::vec2(1.0f));
    // Picture rows run down; pushing up is forward.
    SetAxis(world, "Horizontal", push.x, horizontal_);
    SetAxis(world, "Vertical", -push.y, vertical_);
}

void WindowSession::ClickIfShown(World& world, std::string_view name, bool& clicked)
{
    GameObject* o = clicked ? nullptr : world.Find(name);
    if (o == nullptr || o->GetComponent<Button>() == nullptr || !o->GetComponent<Button>()->IsInteractable()) {
        return;
    }
    ScriptStep step;
    step.kind = ScriptStep::Kind::Click;
    step.name = std::string(name);
    Run(world, step);
    clicked = true;
}

void WindowSession::PadButton(World& world, const std::string& button)
{
    auto key = [&](const char* name) {
        ScriptStep step;
        step.kind = ScriptStep::Kind::Key;
        step.name = name;
        Run(world, step);
    };
    bool clicked = false;
    if (button == "A") {
        // In the helicopter and the fall, A jumps and then opens the parachute; elsewhere it presses the focus.
        ClickIfShown(world, kParachuteButton, clicked);
        ClickIfShown(world, kJumpButton, clicked);
        if (!clicked) {
            key("Return");
        }
    } else if (button == "X") {
        ClickIfShown(world, kReloadButton, clicked);
    } else if (button == "Start") {
        key("Escape");
    } else if (button == "DpadUp") {
        key("UpArrow");
    } else if (button == "DpadDown") {
        key("DownArrow");
    } else if (button == "DpadLeft") {
        key("LeftArrow");
    } else if (button == "DpadRight") {
        key("RightArrow");
    }
}

bool WindowSession::BeforeFrame(World& world, const std::vector<WindowEvent>& events)
{
    if (!lastStepTime_) {
        lastStepTime_ = world.Clock().UnscaledTime();
    }
    // Keyboard navigation and taps lay the interface out as the window shows it.
    UiScreen::Of(world) = UiScreen{width_, height_};
    UiView ui = BuildUi(world, width_, height_, nullptr);
    Input& input = Input::Of(world);
    glm::vec2 look(0.0f);
    bool open = true;
    for (const WindowEvent& e : events) {
        using Kind = WindowEvent::Kind;
        bool fromPlayer = e.kind != Kind::Close && e.kind != Kind::Resized && e.kind != Kind::Hidden &&
                          e.kind != Kind::Shown && e.kind != Kind::FocusLost && e.kind != Kind::FocusGained;
        // In the background the app is given no input.
        if (fromPlayer && awaySince_) {
            continue;
        }
        switch (e.kind) {
        case Kind::PadDown: PadButton(world, e.pad); break;
        case Kind::PadUp: break;
        case Kind::PadAxis:
            if (e.pad == "LeftX" || e.pad == "LeftY") {
                (e.pad == "LeftX" ? padMove_.x : padMove_.y) = e.value;
                Keys(world);
            } else if (e.pad == "RightX" || e.pad == "RightY") {
                (e.pad == "RightX" ? padLook_.x : padLook_.y) = e.value;
            } else if (e.pad == "RightTrigger") {
                bool pulled = e.value >= 0.5f;
                if (pulled && !padFiring_) {
                    Press(world, UiView{}, e.at, true);
                }
                padFiring_ = pulled;
            }
            break;
        case Kind::Close:
            open = false;
            // The time away until the window closed, so that the replay is away as long.
            WriteTimeAway(world);
            break;
        case Kind::Resized:
            if (e.width > 0 && e.height > 0) {
                width_ = e.width;
                height_ = e.height;
                // Keyboard navigation and taps lay the interface out as the window now shows it.
                UiScreen::Of(world) = UiScreen{width_, height_};
                ui = BuildUi(world, width_, height_, nullptr);
                FollowVisibility(world);
            }
            break;
        case Kind::Hidden:
            hidden_ = true;
            FollowVisibility(world);
            break;
        case Kind::Shown:
            hidden_ = false;
            FollowVisibility(world);
            break;
        case Kind::FocusLost:
            unfocused_ = true;
            FollowVisibility(world);
            break;
        case Kind::FocusGained:
            unfocused_ = false;
            FollowVisibility(world);
            break;
        case Kind::KeyDown: {
            bool fresh = held_.insert(e.key).second;
            if (fresh && IsKeyStep(e.key)) {
                ScriptStep step;
                step.kind = ScriptStep::Kind::Key;
                step.name = KeyName(e.key);
                Run(world, step);
            }
            if (fresh && e.key == Key::R) {
                if (GameObject* reload = world.Find(kReloadButton); reload && reload->GetComponent<Button>()) {
                    ScriptStep step;
                    step.kind = ScriptStep::Kind::Click;
                    step.name = std::string(kReloadButton);
                    Run(world, step);
                }
            }
            if (fresh && e.key == Key::F) {
                Press(world, UiView{}, e.at, true);
            }
            Keys(world);
            break;
        }
        case Kind::KeyUp:
            held_.erase(e.key);
            Keys(world);
            break;
        case Kind::MouseMove: {
            if (GameObject* dragged = dragging_.Get()) {
                SlideTo(world, *dragged, dragTarget_, e.at.x);
            }
            if (input.CursorLocked() || looking_) {
                look += e.motion;
            }
            const UiTarget* over = ui.HitTest(e.at);
            GameObject* object = over != nullptr ? over->object.Get() : nullptr;
            if (object != nullptr && object != hovered_.Get() && object->GetComponent<PointerEvents>() != nullptr &&
                Findable(world, *object)) {
                ScriptStep step;
                step.kind = ScriptStep::Kind::Hover;
                step.name = object->Name();
                Run(world, step);
            }
            hovered_ = object;
            break;
        }
        case Kind::MouseDown:
            if (e.button == 3) {
                looking_ = true;
            } else if (e.button == 1) {
                Press(world, ui, e.at, true);
            }
            break;
        case Kind::MouseUp:
            if (e.button == 3) {
                looking_ = false;
            } else if (e.button == 1) {
                dragging_.Reset();
            }
            break;
        case Kind::FingerDown: {
            const UiTarget* over = ui.HitTest(e.at);
            GameObject* object = over != nullptr ? over->object.Get() : nullptr;
            if (object != nullptr && object->GetComponent<Joystick>() != nullptr && !stickFinger_) {
                stickFinger_ = e.finger;
                stick_ = *over;
                stickMoves_ = true;
                Stick(world, e.at);
            } else {
                Press(world, ui, e.at, false);
            }
            break;
        }
        case Kind::FingerMove:
            if (stickFinger_ && *stickFinger_ == e.finger) {
                Stick(world, e.at);
            } else if (GameObject* dragged = dragging_.Get()) {
                SlideTo(world, *dragged, dragTarget_, e.at.x);
            }
            break;
        case Kind::FingerUp:
            if (stickFinger_ && *stickFinger_ == e.finger) {
                stickFinger_.reset();
                stickMoves_ = false;
                SetAxis(world, "Horizontal", 0.0f, horizontal_);
                SetAxis(world, "Vertical", 0.0f, vertical_);
                Keys(world);
            } else {
                dragging_.Reset();
            }
            break;
        }
    }
    if (awaySince_) {
        // Told before the frame, as the script's step tells it, so that a replay leaves on the same frame.
        AdRuntime::Of(world).SetInBackground(true);
        return open;
    }
    // Mouse look is this frame's movement; no movement is no look.
    // The right stick looks as long as it is pushed, on top of the mouse; pushed up, it looks up.
    SetAxis(world, "LookX", std::clamp(look.x / kLookPixels + padLook_.x, -1.0f, 1.0f), lookX_);
    // Moving the mouse up looks up: the pitch counts up as positive.
    SetAxis(world, "LookY", std::clamp(-look.y / kLookPixels - padLook_.y, -1.0f, 1.0f) + 0.0f, lookY_);
    return open;
}

} // namespace dz::app
