/*
 * Turns the difference between current and rest acceleration into axis values; z is stored but
 * feeds neither axis.
 */
#include "platform/input/TiltControl.hpp"

#include <algorithm>
#include <cmath>

namespace dz {

void TiltControl::SetAcceleration(glm::vec3 acceleration)
{
    auto finite = [](float v) { return std::isnan(v) ? 0.0f : v; };
    acceleration_ = glm::vec3(finite(acceleration.x), finite(acceleration.y), finite(acceleration.z));
}

glm::vec2 TiltControl::AxisValues() const
{
    auto axis = [this](float tilt) {
        float v = std::clamp(tilt * sensitivity, -1.0f, 1.0f);
        // With sensitivity 2 and dead zone 0.05, a tilt of 0.02 gives 0.04 and reads 0.
        return std::fabs(v) < deadZone ? 0.0f : v;
    };
    return {axis(acceleration_.x - restAcceleration.x), axis(acceleration_.y - restAcceleration.y)};
}

} // namespace dz
