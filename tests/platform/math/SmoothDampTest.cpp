/*
 * Tests the smoothing function at 60 frames a second; the velocity argument is updated by the call
 * and carries the motion into the next one, so a caller keeps one velocity per smoothed value.
 */
#include "platform/math/SmoothDamp.hpp"

#include <gtest/gtest.h>

namespace dz {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(SmoothDamp, ArrivesInAboutItsSmoothingTimeWithoutOvershoot)
{
    float value = 0.0f;
    float velocity = 0.0f;
    int frames = 0;
    // The frame limit ends the loop if the value never arrives; 1000 frames are 16.7 s, so the
    // time check then fails.
    while (1.0f - value > 0.01f && frames < 1000) {
        float next = SmoothDamp(value, 1.0f, velocity, 0.2f, kFrame);
        ASSERT_GE(next, value) << "moves one way only";
        ASSERT_LE(next, 1.0f);
        value = next;
        ++frames;
    }
    // A critically damped spring with smoothing time T is within 1 % after about 3.3 T.
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, 0.66f, 0.1f);
}

TEST(SmoothDamp, ReversingTheTargetCarriesTheVelocityOver)
{
    float value = 0.0f;
    float velocity = 0.0f;
    // Six frames are 0.1 s, half the smoothing time, so the value is still on its way up.
    for (int i = 0; i < 6; ++i) {
        value = SmoothDamp(value, 1.0f, velocity, 0.2f, kFrame);
    }
    ASSERT_GT(velocity, 0.0f);
    float before = value;
    value = SmoothDamp(value, 0.0f, velocity, 0.2f, kFrame);
    EXPECT_GT(value, before) << "the old velocity still carries it up for a moment";
    for (int i = 0; i < 120; ++i) {
        value = SmoothDamp(value, 0.0f, velocity, 0.2f, kFrame);
    }
    EXPECT_NEAR(value, 0.0f, 1e-3f);
}

TEST(SmoothDamp, ZeroFrameTimeChangesNothing)
{
    // Not zero, so a velocity that was reset or divided by the zero frame time would show.
    float velocity = 3.0f;
    EXPECT_EQ(SmoothDamp(0.5f, 1.0f, velocity, 0.2f, 0.0f), 0.5f);
    EXPECT_EQ(velocity, 3.0f);
}

} // namespace
} // namespace dz
