#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/SceneEvent.hpp"

namespace dz {

// A value picked between a minimum and a maximum: volume, brightness, descent speed. Owned by its object. The
// value is always held inside the range; every change, whether by the player or by code, raises onValueChanged
// once with the new value, and setting the value it already has raises nothing. Changes are timeline events
// ("slider").
class Slider : public Component {
  public:
    bool interactable = true;
    SceneEvent<float> onValueChanged;

    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    float Value() const { return value_; }
    // Changing the range moves a value that falls outside it, which counts as a change.
    void SetMinValue(float min);
    void SetMaxValue(float max);
    // A value that is not a number is refused with a warning.
    void SetValue(float value);
    // The player moving the handle: only when the slider, its object and every canvas group above it let it.
    // Returns whether the slider took the move.
    bool Slide(float value);
    bool IsInteractable() const;
    // 0 at the minimum, 1 at the maximum; 0 for an empty range.
    float NormalizedValue() const;

  private:
    void Apply(float value);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
};

} // namespace dz
