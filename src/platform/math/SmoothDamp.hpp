#pragma once

#include <limits>

namespace dz {

// Critically damped approach of current toward target: smoothTime is roughly the time to get there, velocity is
// carried between calls by the caller so that a change of target mid-way bends the motion instead of jerking it.
// Never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());

} // namespace dz
