#pragma once

#include "platform/core/Component.hpp"

#include <glm/vec2.hpp>
#include <string>

namespace dz {

// Base of the on-screen controls that feed two input axes (joystick, tilt, touch pad). Owned by its object;
// while it is active and enabled the World's Input adds its values to the axes at the start of every frame.
class TouchControl : public Component {
  public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    // What the control feeds now, each in [-1, 1].
    virtual glm::vec2 AxisValues() const = 0;

  protected:
    // Controls that override these must call them.
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace dz
