#pragma once

#include "platform/core/World.hpp"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace dz::test {

// A World stepped at a fixed frame time, with its log captured and its timeline in memory.
// Tests advance game frames and assert on game time, never on the wall clock.
class WorldFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    WorldFixture();

    void Step(int frames = 1);
    // Steps as many frames as cover seconds of unscaled time.
    void Advance(double seconds);
    // Steps until pred holds or maxSeconds of unscaled time pass; returns whether it held.
    template <class Pred> bool AdvanceUntil(Pred pred, double maxSeconds)
    {
        double until = world.Clock().UnscaledTime() + maxSeconds;
        while (!pred()) {
            if (world.Clock().UnscaledTime() >= until) {
                return false;
            }
            Step();
        }
        return true;
    }

    double Now() const { return world.Clock().Time(); }
    Log& GetLog() { return world.GetLog(); }
    const std::vector<std::string>& TimelineLines() { return world.GetTimeline().Lines(); }
    // Timeline lines of one kind, e.g. "spawn".
    std::vector<std::string> Events(std::string_view ev);

    float frameSeconds = kFrame;
    World world;
};

} // namespace dz::test
