/*
 * Stores the knob offset clamped and applies the dead zone, per axis, only on reading.
 */
#include "platform/input/Joystick.hpp"

#include <algorithm>
#include <cmath>

namespace dz {

namespace {
float Held(float v)
{
    // clamp would pass a NaN through, as comparisons with it are false.
    return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}
} // namespace

void Joystick::Drag(glm::vec2 offset)
{
    offset_ = glm::vec2(Held(offset.x), Held(offset.y));
}

glm::vec2 Joystick::AxisValues() const
{
    auto dead = [this](float v) { return std::fabs(v) < deadZone ? 0.0f : v; };
    return {dead(offset_.x), dead(offset_.y)};
}

} // namespace dz
