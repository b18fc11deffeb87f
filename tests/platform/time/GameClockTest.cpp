#include "platform/time/GameClock.hpp"
#include "support/WorldFixture.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace dz {
namespace {

class GameClockTest : public test::WorldFixture {};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A time that is not finite used to leave the fixed-step accumulator NaN, and the next frame's fixed steps
// never ended. Each is refused where it enters the clock, with a warning, and play goes on.
TEST_F(GameClockTest, TimesThatAreNotFiniteAreRefusedWithAWarningAndTheFrameEnds)
{
    frameSeconds = 0.02f;
    world.SetTimeScale(0.5f);
    for (float bad : {kNaN, kInf, -kInf}) {
        SCOPED_TRACE(bad);
        GetLog().Clear();
        world.SetTimeScale(bad);
        EXPECT_EQ(world.Clock().TimeScale(), 0.5f) << "the scale stays as it was";
        world.Clock().SetMaximumDeltaTime(bad);
        EXPECT_EQ(world.Clock().MaximumDeltaTime(), GameClock::kDefaultMaximumDeltaTime);
        world.Clock().SetFixedDeltaTime(bad);
        EXPECT_EQ(world.Clock().FixedDeltaTime(), GameClock::kDefaultFixedDeltaTime);
        double before = world.Clock().Time();
        std::int64_t frames = world.Clock().FrameCount();
        world.Tick(bad);
        EXPECT_EQ(world.Clock().FrameCount(), frames + 1) << "the frame ran and ended";
        EXPECT_EQ(world.Clock().Time(), before) << "and counted as no time";
        EXPECT_EQ(world.Clock().UnscaledDeltaTime(), 0.0f);
        ASSERT_EQ(GetLog().Lines().size(), 4u);
        for (const LogLine& line : GetLog().Lines()) {
            EXPECT_EQ(line.level, LogLevel::Warning);
            EXPECT_NE(line.text.find("is not a finite time"), std::string::npos) << line.text;
        }
        Step(5);
        EXPECT_TRUE(std::isfinite(world.Clock().Time()));
        EXPECT_NEAR(world.Clock().Time() - before, 5 * 0.02 * 0.5, 1e-6);
        EXPECT_NEAR(world.Clock().FixedTime(), world.Clock().Time(), 0.02);
    }
    EXPECT_EQ(Events("timescale").size(), 1u) << "only the one real change is on the timeline";
}

} // namespace
} // namespace dz
