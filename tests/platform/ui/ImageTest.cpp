/*
 * Checks that an image's fill amount stays between 0 and 1, refuses NaN with a log message, and
 * reaches the timeline only when the held value changes.
 */
#include "platform/ui/Image.hpp"
#include "support/WorldFixture.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace dz {
namespace {

class ImageTest : public test::WorldFixture {};

TEST_F(ImageTest, FillIsHeldInRangeAndOnlyChangesReachTheTimeline)
{
    Image& bar = world.CreateGameObject("hp_bar").AddComponent<Image>();
    EXPECT_FLOAT_EQ(bar.FillAmount(), 1.0f);

    const float sets[] = {1.5f, 0.25f, 0.25f, -2.0f, 0.0f, std::nanf(""), 0.98f};
    for (float v : sets) {
        bar.SetFillAmount(v);
    }
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.98f);
    auto lines = Events("fill");
    // 1.5 is held at the 1 it already has; the repeated 0.25 and the 0 after -2 change nothing; NaN is refused.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"obj\":\"hp_bar\",\"value\":0.25"), std::string::npos) << lines[0];
    // The closing brace pins the value to exactly 0; without it a line with 0.25 would match as
    // well.
    EXPECT_NE(lines[1].find("\"value\":0}"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\"value\":0.98"), std::string::npos) << lines[2];
    EXPECT_TRUE(GetLog().Contains("Image hp_bar: fill amount is not a number; ignored"));
}

} // namespace
} // namespace dz
