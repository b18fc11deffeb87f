/*
 * Holds the random generator to its ranges, to repeatability and to an exact sequence per seed,
 * and checks that a world's cosmetic stream is separate from its match stream. The seeds are
 * fixed, so the checks over many draws do not vary from run to run. Two generators agree for as
 * long as they make the same calls in the same order, which is what the loops depend on.
 */
#include "platform/math/Random.hpp"

#include "platform/core/World.hpp"

#include <array>
#include <cstdint>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <set>

namespace dz {
namespace {

TEST(Random, RangesHoldTheirEndsAndASeedRepeats)
{
    Random a(42);
    Random b(42);
    std::set<int> ints;
    bool sawMin = false;
    bool sawMax = false;
    for (int i = 0; i < 20000; ++i) {
        int n = a.Range(0, 3);
        EXPECT_EQ(n, b.Range(0, 3));
        ints.insert(n);
        float f = a.Range(2.0f, 4.0f);
        // The result is dropped, but b has to make each call that a makes; one missing draw would
        // shift b's stream and break the next comparison of n.
        b.Range(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 4.0f);
        glm::vec3 p = a.InsideUnitSphere();
        b.InsideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        float v = a.Value();
        b.Value();
        // Coming near the ends is enough: in 20000 draws, a band of 0.001 at either end expects
        // about 20 hits.
        sawMin = sawMin || v < 1e-3f;
        sawMax = sawMax || v > 1.0f - 1e-3f;
    }
    EXPECT_EQ(ints, (std::set<int>{0, 1, 2})) << "max is excluded";
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(a.Range(5, 5), 5);
    // An empty or reversed range gives its first argument.
    EXPECT_EQ(a.Range(5, 1), 5);
}

// The draws of a seed, pinned: any change to the engine, the draws or their order (a vector's components drawn
// in an order the compiler picks) moves every match of that seed, and this says so first.
struct Golden {
    std::uint64_t seed;
    std::array<int, 8> ints;
    std::array<float, 4> floats;
    glm::vec3 sphere;
    glm::vec2 circle;
    std::uint32_t next;
};

TEST(Random, EachSeedDrawsItsPinnedSequence)
{
    // Hexadecimal floats name the exact binary value, so the comparisons below need no tolerance.
    const Golden kGolden[] = {
        {1,
         {45, 39, 24, 68, 63, 13, 91, 41},
         {-0x1.c42708p+1f, -0x1.51ce6p+1f, -0x1.04e74p+2f, -0x1.08c0dcp+0f},
         {-0x1.414504p-1f, -0x1.cb1e18p-3f, -0x1.3c4aacp-2f},
         {0x1.5ba3dp-2f, -0x1.a6d728p-3f},
         4018109721u},
        {42,
         {42, 67, 76, 14, 26, 35, 20, 24},
         {-0x1.b84bdp+1f, -0x1.15561p-1f, -0x1.b853bap+1f, -0x1.00041ep+2f},
         {-0x1.549094p-2f, 0x1.9e2adp-3f, -0x1.6db454p-1f},
         {0x1.aa21f8p-2f, 0x1.350508p-2f},
         88409749u},
        {UINT64_MAX,
         {44, 39, 33, 60, 63, 79, 27, 3},
         {-0x1.86e32p-1f, 0x1.3c52b8p+0f, 0x1.757d3p+0f, -0x1.27fbap+0f},
         {-0x1.ff491p-4f, -0x1.9ea62cp-2f, 0x1.912cf4p-1f},
         {-0x1.d19994p-2f, -0x1.dd6c68p-3f},
         2051556033u},
    };
    for (const Golden& g : kGolden) {
        SCOPED_TRACE(g.seed);
        Random r(g.seed);
        for (int expected : g.ints) {
            EXPECT_EQ(r.Range(0, 100), expected);
        }
        for (float expected : g.floats) {
            EXPECT_EQ(r.Range(-5.0f, 5.0f), expected);
        }
        glm::vec3 sphere = r.InsideUnitSphere();
        EXPECT_EQ(sphere.x, g.sphere.x) << "x is drawn first";
        EXPECT_EQ(sphere.y, g.sphere.y);
        EXPECT_EQ(sphere.z, g.sphere.z);
        glm::vec2 circle = r.InsideUnitCircle();
        EXPECT_EQ(circle.x, g.circle.x);
        EXPECT_EQ(circle.y, g.circle.y);
        // A raw draw after the vectors shows how far the stream has moved: a vector call that used
        // one draw more or less would change it.
        EXPECT_EQ(r.NextU32(), g.next);
    }
}

TEST(Random, CosmeticDrawsNeverMoveTheMatchStream)
{
    World quiet(WorldOptions::Quiet());
    World shaken(WorldOptions::Quiet());
    Random alone(WorldOptions::Quiet().seed);
    for (int i = 0; i < 100; ++i) {
        // 0 to 4 extra cosmetic draws come before a match draw, so a shared stream would slip out
        // of step with alone as soon as i is 1.
        for (int shake = 0; shake < i % 5; ++shake) {
            shaken.CosmeticRand().InsideUnitSphere();
        }
        std::uint32_t expected = alone.NextU32();
        EXPECT_EQ(quiet.Rand().NextU32(), expected);
        EXPECT_EQ(shaken.Rand().NextU32(), expected);
    }
    World other(WorldOptions::Quiet());
    Random match(WorldOptions::Quiet().seed);
    int same = 0;
    for (int i = 0; i < 64; ++i) {
        same += other.CosmeticRand().NextU32() == match.NextU32() ? 1 : 0;
    }
    // One chance match in 64 is tolerated, though for 32-bit values even one is very unlikely.
    EXPECT_LT(same, 2) << "the cosmetic stream is not the match stream over again";
}

} // namespace
} // namespace dz
