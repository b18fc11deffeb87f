/*
 * Measures the drag from the touch-down point to the latest position and scales it to axis values.
 */
#include "platform/input/TouchPad.hpp"

#include <algorithm>
#include <cmath>

namespace dz {

void TouchPad::BeginTouch(glm::vec2 screenPosition)
{
    touching_ = true;
    start_ = screenPosition;
    at_ = screenPosition;
}

void TouchPad::MoveTouch(glm::vec2 screenPosition)
{
    if (touching_) {
        at_ = screenPosition;
    }
}

glm::vec2 TouchPad::AxisValues() const
{
    // Written as a negated comparison so that a NaN dragRange is caught too, along with zero and
    // negative ones.
    if (!touching_ || !(dragRange > 0.0f)) {
        return glm::vec2(0.0f);
    }
    auto axis = [this](float pixels) {
        float v = pixels / dragRange;
        return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
    };
    return {axis(at_.x - start_.x), axis(at_.y - start_.y)};
}

} // namespace dz
