#include "content/Progression.hpp"
#include "platform/core/World.hpp"
#include "platform/web/WebService.hpp"
#include "progression/AchievementsManager.hpp"
#include "progression/MissionList.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace dz {
namespace {

std::filesystem::path FreshFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "dropzone-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    return pattern;
}

// One counted kill: the tier search, and the progress file replaced whole (written, flushed to the disk,
// renamed) as after every change. The flush is what a kill costs the frame it happens in.
void BM_AchievementsKillAndSave(benchmark::State& state)
{
    std::filesystem::path folder = FreshFolder();
    {
        WorldOptions options = WorldOptions::Quiet();
        options.dataFolder = folder;
        World world(options);
        AchievementsManager& manager = content::BuildAchievementsManager(world);
        world.Tick(1.0f / 60.0f);
        ItemData endless;
        endless.max = 1 << 30;
        manager.data.gameAchievements.push_back(endless);
        for (auto _ : state) {
            manager.UpdateAchievements(AchievementType::EnemyKill, 1);
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AchievementsKillAndSave)->Unit(benchmark::kMicrosecond);

// A mission list of 50 entries, read and mapped onto records.
void BM_ReadMissionList(benchmark::State& state)
{
    std::string list = "[";
    for (int i = 0; i < 50; ++i) {
        list += R"({"name":"Mission )" + std::to_string(i) + R"(","status":"True","bundle_id":"com.other.game)" +
                std::to_string(i) +
                R"(","thumbnail_url":"https://cdn.example.com/t.png","game_link":"https://store.example.com/g"},)";
    }
    list.back() = ']';
    for (auto _ : state) {
        std::string why;
        benchmark::DoNotOptimize(ReadMissionList(list, why));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * list.size()));
}
BENCHMARK(BM_ReadMissionList)->Unit(benchmark::kMicrosecond);

// A frame of a World whose web service has nothing in flight: what the delivery point costs every frame.
void BM_WebServiceIdleFrame(benchmark::State& state)
{
    World world(WorldOptions::Quiet());
    WebService::Of(world);
    for (auto _ : state) {
        world.Tick(1.0f / 60.0f);
    }
}
BENCHMARK(BM_WebServiceIdleFrame);

void BM_EmptyWorldFrame(benchmark::State& state)
{
    World world(WorldOptions::Quiet());
    for (auto _ : state) {
        world.Tick(1.0f / 60.0f);
    }
}
BENCHMARK(BM_EmptyWorldFrame);

} // namespace
} // namespace dz
