#include "platform/prefs/PreferenceFile.hpp"

#include "platform/log/Log.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/time/GameClock.hpp"
#include "platform/trace/Timeline.hpp"
#include "support/ChildProcess.hpp"
#include "support/TempDir.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace dz {
namespace {

// Two processes writing preferences into one store file at the same moment: each waits for the other's lock
// instead of failing with "database is locked". Pairs start together, so their opens and commits collide, the
// fresh file's first creation (its folder included) too. The writer is a program of the tests' own.
TEST(PreferenceFile, TwoProcessesWritingOneFolderAtOnceBothSucceed)
{
    test::TempDir dir;
    auto data = dir.Path() / "data";
    constexpr int kRounds = 30;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<test::ChildProcess>> pair;
        for (const char* lane : {"a", "b"}) {
            auto scratch = dir.Path() / (std::string(lane) + std::to_string(round));
            std::filesystem::create_directories(scratch);
            std::string key = std::string(lane) + std::to_string(round);
            pair.push_back(std::make_unique<test::ChildProcess>(
                test::ChildProcess::Program{DZ_PREFERENCE_WRITER_BIN},
                std::vector<std::string>{(data / kPreferencesFileName).string(), key, std::to_string(round)}, scratch));
        }
        for (std::size_t i = 0; i < pair.size(); ++i) {
            ASSERT_TRUE(pair[i]->Started());
            EXPECT_EQ(pair[i]->Wait(), 0) << "round " << round << ": " << pair[i]->Err();
        }
    }
    GameClock clock;
    Timeline timeline(clock);
    Log log(timeline);
    log.SetEcho(false);
    PreferenceStore store(log, timeline);
    ASSERT_TRUE(store.Open(data / kPreferencesFileName));
    for (int round = 0; round < kRounds; ++round) {
        EXPECT_EQ(store.GetInt("a" + std::to_string(round), -1), round);
        EXPECT_EQ(store.GetInt("b" + std::to_string(round), -1), round);
    }
}

} // namespace
} // namespace dz
