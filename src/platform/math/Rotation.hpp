#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace dz {

// Clamped to [0, 1]; not-a-number reads as 0.
float Clamp01(float v);
// The rotation whose forward axis (z) points along dir, with y kept as close to up as it can be.
glm::quat LookRotation(const glm::vec3& dir);
// A blend along the shorter way round, normalised.
glm::quat Nlerp(glm::quat from, glm::quat to, float t);

} // namespace dz
