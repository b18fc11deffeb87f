/*
 * Combines the axis values set by the program with what the active touch controls feed, and tracks
 * key presses, cursor flags and the hovered object. SetAxis and the control pass in OnFrameBegin
 * both end in Settle, which computes the readable value and records it only when it changed.
 * PressKey fills a pending set that OnFrameBegin turns into the down set. FindOrAdd creates an
 * axis on first use, while reading an unknown one does not.
 */
#include "platform/input/Input.hpp"

#include "platform/input/PointerEvents.hpp"
#include "platform/input/TouchControl.hpp"
#include "platform/ui/CanvasGroup.hpp"

#include <algorithm>
#include <cmath>

namespace dz {

Input& Input::Of(World& world)
{
    if (Input* input = world.GetService<Input>()) {
        return *input;
    }
    return world.AddService<Input>(world);
}

Input::Input(World& world) : world_(&world)
{
    FindOrAdd(kHorizontal);
    FindOrAdd(kVertical);
}

float Input::GetAxisRaw(std::string_view axis) const
{
    for (const Axis& a : axes_) {
        if (a.name == axis) {
            return a.value;
        }
    }
    // The list of names already warned about is mutable, so this const read can stay quiet when it
    // is polled again.
    if (std::find(warnedAxes_.begin(), warnedAxes_.end(), axis) == warnedAxes_.end()) {
        warnedAxes_.emplace_back(axis);
        world_->GetLog().Warning("Input: no axis \"" + std::string(axis) + "\"; reads 0");
    }
    return 0.0f;
}

void Input::SetAxis(std::string_view axis, float value)
{
    if (std::isnan(value)) {
        world_->GetLog().Warning("Input: value for axis \"" + std::string(axis) + "\" is not a number; ignored");
        return;
    }
    Axis& a = FindOrAdd(axis);
    // Only the set part changes; fed keeps the controls' share from the last frame start. With fed
    // at 0.5, setting 0.8 makes the axis read 1, as Settle clamps the sum of 1.3.
    a.set = std::clamp(value, -1.0f, 1.0f);
    Settle(a);
}

bool Input::GetKeyDown(Key key) const
{
    auto index = static_cast<std::size_t>(key);
    // test throws on an index past the bitset, so the size check must come first.
    return key != Key::None && index < down_.size() && down_.test(index);
}

void Input::PressKey(Key key)
{
    auto index = static_cast<std::size_t>(key);
    if (key == Key::None || index >= pressed_.size()) {
        world_->GetLog().Warning("Input: press of no key ignored");
        return;
    }
    pressed_.set(index);
    world_->GetTimeline().Record("input").Str("name", KeyName(key)).Bool("value", true);
}

void Input::SetCursorVisible(bool visible)
{
    if (cursorVisible_ != visible) {
        cursorVisible_ = visible;
        RecordCursor();
    }
}

void Input::SetCursorLocked(bool locked)
{
    if (cursorLocked_ != locked) {
        cursorLocked_ = locked;
        RecordCursor();
    }
}

void Input::RecordCursor()
{
    world_->GetTimeline().Record("cursor").Bool("visible", cursorVisible_).Bool("locked", cursorLocked_);
}

void Input::Hover(GameObject& object)
{
    if (object.IsDestroyed() || hovered_.Get() == &object) {
        return;
    }
    if (!object.ActiveInHierarchy() || !CanvasGroup::AllowsRaycasts(object)) {
        // The pointer is over whatever lies behind, which is nothing this program named.
        hovered_.Reset();
        return;
    }
    // Stored before the listeners run, so a listener that hovers the same object again returns at
    // the first check and does not recurse.
    hovered_ = Ref<GameObject>(object);
    world_->GetTimeline().Record("hover").Str("obj", object.Name());
    std::vector<PointerEvents*> targets;
    object.GetComponents(targets);
    for (PointerEvents* target : targets) {
        if (target->IsActiveAndEnabled()) {
            target->onPointerEnter.Invoke();
        }
    }
}

void Input::AddControl(TouchControl& control)
{
    Ref<TouchControl> ref(control);
    if (std::find(controls_.begin(), controls_.end(), ref) == controls_.end()) {
        controls_.push_back(ref);
    }
}

void Input::RemoveControl(TouchControl& control)
{
    std::erase_if(controls_, [&control](const Ref<TouchControl>& r) { return r.Get() == &control || !r; });
}

void Input::OnFrameBegin()
{
    down_ = pressed_;
    pressed_.reset();

    // fed is a sum built afresh each frame: several controls may share an axis, and one that went
    // inactive stops counting.
    for (Axis& a : axes_) {
        a.fed = 0.0f;
    }
    std::erase_if(controls_, [](const Ref<TouchControl>& r) { return !r; });
    for (const Ref<TouchControl>& ref : controls_) {
        TouchControl& control = *ref;
        if (!control.IsActiveAndEnabled()) {
            continue;
        }
        glm::vec2 v = control.AxisValues();
        // FindOrAdd may grow axes_ and move its elements, so no reference is kept across the next
        // call.
        FindOrAdd(control.horizontalAxis).fed += v.x;
        FindOrAdd(control.verticalAxis).fed += v.y;
    }
    // Settled after the whole sum, so passing values are not recorded: feeds of 0.5 and -0.5 on an
    // axis at 0 leave no entry.
    for (Axis& a : axes_) {
        Settle(a);
    }
}

Input::Axis& Input::FindOrAdd(std::string_view name)
{
    for (Axis& a : axes_) {
        if (a.name == name) {
            return a;
        }
    }
    return axes_.emplace_back(Axis{std::string(name)});
}

void Input::Settle(Axis& axis)
{
    float value = std::clamp(axis.set + axis.fed, -1.0f, 1.0f);
    if (value == axis.value) {
        return;
    }
    axis.value = value;
    world_->GetTimeline().Record("input").Str("name", axis.name).Float("value", value);
}

} // namespace dz
