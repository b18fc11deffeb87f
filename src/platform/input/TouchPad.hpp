#pragma once

#include "platform/input/TouchControl.hpp"

namespace dz {

// A screen area that steers by dragging a finger across it: the finger's way from where it touched down,
// divided by dragRange, feeds the axes, each held in [-1, 1]; lifting the finger feeds 0. Owned by its object.
class TouchPad : public TouchControl {
  public:
    // Screen pixels of drag for a full deflection.
    float dragRange = 100.0f;

    void BeginTouch(glm::vec2 screenPosition);
    // Ignored while no finger is down.
    void MoveTouch(glm::vec2 screenPosition);
    void EndTouch() { touching_ = false; }
    bool IsTouching() const { return touching_; }

    glm::vec2 AxisValues() const override;

  private:
    glm::vec2 start_{0.0f};
    glm::vec2 at_{0.0f};
    bool touching_ = false;
};

} // namespace dz
