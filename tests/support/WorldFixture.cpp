/*
 * Drives the world by fixed ticks and filters its in-memory timeline by event kind.
 */
#include "support/WorldFixture.hpp"

#include <cmath>

namespace dz::test {

WorldFixture::WorldFixture() : world(WorldOptions::Quiet())
{
    world.GetTimeline().ToMemory();
}

void WorldFixture::Step(int frames)
{
    for (int i = 0; i < frames; ++i) {
        world.Tick(frameSeconds);
    }
}

void WorldFixture::Advance(double seconds)
{
    // Rounded to the nearest whole frame: at 1/60 s, 0.5 gives 30 ticks and 0.005 gives none.
    auto frames = static_cast<long long>(std::llround(seconds / static_cast<double>(frameSeconds)));
    for (long long i = 0; i < frames; ++i) {
        world.Tick(frameSeconds);
    }
}

std::vector<std::string> WorldFixture::Events(std::string_view ev)
{
    // The closing quote keeps "spawn" from matching a longer kind that starts with it.
    std::string needle = "\"ev\":\"" + std::string(ev) + "\"";
    std::vector<std::string> out;
    for (const std::string& line : world.GetTimeline().Lines()) {
        if (line.find(needle) != std::string::npos) {
            out.push_back(line);
        }
    }
    return out;
}

} // namespace dz::test
