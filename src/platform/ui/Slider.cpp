/*
 * Routes range and value changes through Apply, which clamps, compares, stores, records and then
 * runs the listeners. Player moves enter through Slide, which adds the interactability check;
 * SetValue skips it.
 */
#include "platform/ui/Slider.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/CanvasGroup.hpp"

#include <algorithm>
#include <cmath>

namespace dz {

void Slider::SetMinValue(float min)
{
    if (std::isnan(min)) {
        GetLog().Warning("Slider " + gameObject().Name() + ": minimum is not a number; ignored");
        return;
    }
    minValue_ = min;
    // With value 0 in the range 0 to 1, a new minimum of 0.5 moves the value to 0.5 and notifies.
    Apply(value_);
}

void Slider::SetMaxValue(float max)
{
    if (std::isnan(max)) {
        GetLog().Warning("Slider " + gameObject().Name() + ": maximum is not a number; ignored");
        return;
    }
    maxValue_ = max;
    Apply(value_);
}

void Slider::SetValue(float value)
{
    if (std::isnan(value)) {
        GetLog().Warning("Slider " + gameObject().Name() + ": value is not a number; ignored");
        return;
    }
    Apply(value);
}

bool Slider::IsInteractable() const
{
    return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

bool Slider::Slide(float value)
{
    if (!IsInteractable()) {
        return false;
    }
    SetValue(value);
    return true;
}

float Slider::NormalizedValue() const
{
    float span = maxValue_ - minValue_;
    // Also holds for a reversed range: from 10 to 0, value 2.5 gives -7.5 / -10 = 0.75.
    return span == 0.0f ? 0.0f : std::clamp((value_ - minValue_) / span, 0.0f, 1.0f);
}

void Slider::Apply(float value)
{
    // A range given upside down still holds the value between its two ends.
    float held = std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    if (held == value_) {
        return;
    }
    // Stored before the listeners run, so one that sets the same value again returns early instead
    // of recursing.
    value_ = held;
    GetWorld().GetTimeline().Record("slider").Str("obj", gameObject().Name()).Float("value", value_);
    onValueChanged.Invoke(value_);
}

} // namespace dz
