#pragma once

#include "platform/input/TouchControl.hpp"

#include <glm/vec3.hpp>

namespace dz {

// Steering by tilting the device: the device's acceleration (in g, as its sensor reports it and the program
// sets it) away from the rest pose, times the sensitivity, feeds the horizontal axis from x and the vertical
// axis from y, each held in [-1, 1]. Owned by its object.
class TiltControl : public TouchControl {
  public:
    float sensitivity = 2.0f;
    // Tilts that give less than this on an axis count as 0.
    float deadZone = 0.05f;
    // The acceleration of the device held at rest; lying flat, gravity is straight down its back.
    glm::vec3 restAcceleration{0.0f, 0.0f, -1.0f};

    // Not-a-number components are taken as 0.
    void SetAcceleration(glm::vec3 acceleration);
    glm::vec3 Acceleration() const { return acceleration_; }
    // The way the device is held now becomes the rest pose.
    void Calibrate() { restAcceleration = acceleration_; }

    glm::vec2 AxisValues() const override;

  private:
    glm::vec3 acceleration_{0.0f, 0.0f, -1.0f};
};

} // namespace dz
