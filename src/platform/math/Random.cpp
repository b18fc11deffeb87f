/*
 * Turns raw 32-bit engine draws into integers, floats and points, all through NextU32. Value takes
 * one draw, but the integer range, the sphere and the circle draw again on rejection, so how far a
 * call advances the seed's sequence varies.
 */
#include "platform/math/Random.hpp"

#include <glm/geometric.hpp>

namespace dz {

int Random::Range(int min, int max)
{
    if (max <= min) {
        return min;
    }
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    // For a span of 10 the limit is 4294967290: the last 6 draws are redrawn, since they would
    // favour remainders 0 to 5.
    std::uint64_t draw;
    do {
        draw = NextU32();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::Value()
{
    // 24 bits fit a float exactly, and the largest draw gives exactly 1.
    constexpr std::uint32_t kSteps = (1u << 24) - 1;
    return static_cast<float>(NextU32() >> 8) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max)
{
    return min + (max - min) * Value();
}

glm::vec3 Random::InsideUnitSphere()
{
    for (;;) {
        // Named draws: the order of a constructor's arguments is unspecified, and compilers differ on it.
        float x = Range(-1.0f, 1.0f);
        float y = Range(-1.0f, 1.0f);
        float z = Range(-1.0f, 1.0f);
        glm::vec3 p(x, y, z);
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

glm::vec2 Random::InsideUnitCircle()
{
    for (;;) {
        float x = Range(-1.0f, 1.0f);
        float y = Range(-1.0f, 1.0f);
        glm::vec2 p(x, y);
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

} // namespace dz
