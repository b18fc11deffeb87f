#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <random>

namespace dz {

// A seedable random source; a World has two (World::Rand for play, World::CosmeticRand for looks). Draws are
// defined here, not by the standard library's distributions, so a seed gives the same match on every machine.
// Take each draw into a named local before combining draws: the order in which a call's arguments are
// evaluated is unspecified, so glm::vec3(Range(), Range(), Range()) differs between compilers.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed) { engine_.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32))); }

    // Uniform integer in [min, max); min when the range is empty.
    int Range(int min, int max);
    // Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform in [0, 1].
    float Value();
    glm::vec3 InsideUnitSphere();
    glm::vec2 InsideUnitCircle();
    std::uint32_t NextU32() { return static_cast<std::uint32_t>(engine_()); }

  private:
    std::mt19937 engine_;
};

} // namespace dz
