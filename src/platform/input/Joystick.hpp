#pragma once

#include "platform/input/TouchControl.hpp"

namespace dz {

// An on-screen stick: the player drags the knob away from its centre, and the offset, each axis in [-1, 1],
// is what it feeds. Releasing it recentres the knob. Owned by its object.
class Joystick : public TouchControl {
  public:
    // Offsets smaller than this on an axis count as 0, so a resting thumb does not drift.
    float deadZone = 0.0f;

    // Offset of the knob as a fraction of the stick's reach; each axis is held in [-1, 1], not-a-number is 0.
    void Drag(glm::vec2 offset);
    void Release() { offset_ = glm::vec2(0.0f); }
    glm::vec2 Offset() const { return offset_; }

    glm::vec2 AxisValues() const override;

  private:
    glm::vec2 offset_{0.0f};
};

} // namespace dz
