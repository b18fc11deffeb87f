#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace dz {

class CanvasGroup;

// A smoothed full-screen fade on the canvas group of its own object: the match manager's fade cover for the
// battle-royale start, the helicopter's relocation and the parachute landing.
class FadeInOut : public Component {
  public:
    Ref<CanvasGroup> canvasGroup;
    bool isFading = false;
    // Smoothing velocity, carried over from one fade to the next so that a reversal bends instead of jumping.
    float currentVelocity = 0.0f;
    float timeToFade = 0.5f;
    float targetAlpha = 0.0f;
    bool useStart = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // val 0 = clear, 1 = opaque; tVal is the smoothing time.
    void SetAlpha(float val, float tVal);
};

} // namespace dz
