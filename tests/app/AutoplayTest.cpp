#include "app/Autoplay.hpp"

#include "app/Simulate.hpp"
#include "support/TempDir.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace dz::app {
namespace {

// The autoplay player as a user runs it: a seeded battle royale with nothing but the bot at the controls.
TEST(Autoplay, ASeededRunJumpsOpensTheParachuteLandsAndShoots)
{
    for (std::uint64_t seed : {1u, 7u}) {
        SCOPED_TRACE(seed);
        test::TempDir dir;
        SimulateOptions options;
        options.autoplay = true;
        options.seed = seed;
        options.seconds = 150;
        options.trace = dir.Path() / "trace.jsonl";
        std::ostringstream out;
        std::ostringstream errors;
        ASSERT_EQ(RunSimulate(options, out, errors), kExitOk) << errors.str();
        std::vector<std::string> lines;
        std::ifstream in(*options.trace);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        // The line number of the first line holding both fragments; -1 for none.
        auto first = [&](const std::string& fragment, const std::string& also = "") {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (lines[i].find(fragment) != std::string::npos && lines[i].find(also) != std::string::npos) {
                    return static_cast<long>(i);
                }
            }
            return -1L;
        };
        long jumped = first(R"("ev":"click","obj":"JumpButton")");
        long opened = first(R"("ev":"click","obj":"ParachuteButton")");
        long landed = first(R"("ev":"active","obj":"SafeAreas")", R"("value":true)");
        long fired = first(R"("ev":"click","obj":"FireButton")");
        long killed = first(R"("ev":"text","obj":"KilledEnemyText","value":"1")");
        ASSERT_GE(jumped, 0);
        EXPECT_GT(opened, jumped) << "the parachute opened after the jump";
        EXPECT_EQ(first("Noparachute"), -1) << "landed with the parachute";
        EXPECT_GT(landed, opened) << "landed and handed over to the zone";
        EXPECT_GT(fired, landed) << "fired on the ground";
        EXPECT_GT(killed, fired) << "and hit: an enemy down";
    }
}

} // namespace
} // namespace dz::app
