#include "platform/math/Random.hpp"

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
        b.Range(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 4.0f);
        glm::vec3 p = a.InsideUnitSphere();
        b.InsideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        float v = a.Value();
        b.Value();
        sawMin = sawMin || v < 1e-3f;
        sawMax = sawMax || v > 1.0f - 1e-3f;
    }
    EXPECT_EQ(ints, (std::set<int>{0, 1, 2})) << "max is excluded";
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 1), 5);
}

} // namespace
} // namespace dz
