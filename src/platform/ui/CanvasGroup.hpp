#pragma once

#include "platform/core/Component.hpp"

namespace dz {

class GameObject;

// Opacity and input switches for a whole subtree of interface elements: faders and screens set it rather than
// touching each element. A component of the subtree's root object. A disabled group has no effect.
class CanvasGroup : public Component {
  public:
    // Whether the elements below take part in interaction at all (buttons click, sliders move).
    bool interactable = true;
    // Whether the subtree catches the pointer; when it does not, pointer events pass through to what lies behind.
    bool blocksRaycasts = true;

    float Alpha() const { return alpha_; }
    // Held in [0, 1]; a value that is not a number is refused with a warning.
    void SetAlpha(float alpha);

    // Whether every enabled group on object and its ancestors is interactable / catches the pointer.
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);

  private:
    float alpha_ = 1.0f;
};

} // namespace dz
