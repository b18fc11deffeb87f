/*
 * Stateless helpers: a clamp and two ways to make a unit quaternion.
 */
#include "platform/math/Rotation.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

namespace dz {

float Clamp01(float v)
{
    return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}

glm::quat LookRotation(const glm::vec3& dir)
{
    glm::vec3 forward = glm::normalize(dir);
    glm::vec3 right = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward);
    // Straight up or down, the cross product vanishes, so x serves as right; dir itself must not
    // be zero.
    if (glm::length(right) < 1e-6f) {
        right = glm::vec3(1.0f, 0.0f, 0.0f);
    }
    right = glm::normalize(right);
    return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

glm::quat Nlerp(glm::quat from, glm::quat to, float t)
{
    // q and -q are the same rotation, so negating one end picks the shorter arc.
    if (glm::dot(from, to) < 0.0f) {
        to = -to;
    }
    return glm::normalize(from * (1.0f - t) + to * t);
}

} // namespace dz
