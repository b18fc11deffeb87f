#include "ads/AdsManager.hpp"
#include "platform/ads/AdRuntime.hpp"
#include "platform/ads/MediationNetwork.hpp"
#include "platform/ads/PrimaryAdNetwork.hpp"
#include "platform/ads/SecondAdNetwork.hpp"
#include "platform/core/World.hpp"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace dz {
namespace {

int CountAdLines(const World& world, const std::string& fragment)
{
    int count = 0;
    for (const std::string& line : const_cast<World&>(world).GetTimeline().Lines()) {
        count += line.find("\"ev\":\"ad\"") != std::string::npos && line.find(fragment) != std::string::npos ? 1 : 0;
    }
    return count;
}

// The networks' threads run freely, raising loads, failures and rewards while the main thread keeps showing and
// asking: no action is lost or run twice, and (under ThreadSanitizer, as CI runs it) nothing races.
TEST(AdsStress, FreeRunningNetworksNeitherLoseNorDoubleAnAction)
{
    World world(WorldOptions::Quiet());
    world.GetTimeline().ToMemory();
    AdSimulation sim;
    sim.fill = 0.6;
    sim.freeRunning = true;
    // Banners always fill: a failing one is retried for ever, and the end of the test waits for networks with
    // nothing left to raise.
    for (const char* banner : {"primary/low", "primary/medium", "primary/large"}) {
        sim.fillOf[banner] = 1.0;
    }
    AdRuntime::Of(world).Configure(sim);
    AdsManager& ads = world.CreateGameObject("AdsManager").AddComponent<AdsManager>();
    ads.bannerIdLow = "low";
    ads.bannerIdMedium = "medium";
    ads.largeBannerId = "large";
    ads.interId = "inter";
    ads.rewardedId = "rewarded";
    ads.rewardedInterId = "rewarded-inter";
    ads.appOpenId = "app-open";
    ads.secondGameId = "game";
    ads.secondInterId = "second-inter";
    ads.secondRewardedId = "second-rewarded";

    constexpr int kFrames = 3000;
    std::vector<int> runs;
    const AdShowOutcome outcomes[] = {AdShowOutcome::Completed, AdShowOutcome::Closed, AdShowOutcome::Completed,
                                      AdShowOutcome::Failed, AdShowOutcome::Skipped};
    for (int frame = 0; frame < kFrames; ++frame) {
        sim.outcome = outcomes[frame % 5];
        AdRuntime::Of(world).Configure(sim);
        for (int call = 0; call < 3; ++call) {
            std::size_t id = runs.size();
            runs.push_back(0);
            ads.ShowRewarded([&runs, id](World&) { ++runs[id]; });
        }
        ads.ShowInterstitial();
        (void)ads.IsRewardedAvailable();
        ads.ShowBanner();
        ads.HideBanner();
        if (frame % 50 == 0) {
            ads.RequestBannerLow();
            AdRuntime::Of(world).SetInBackground(frame % 100 == 0);
        }
        world.Tick(0.5f);
    }
    // Calls stop; the shows under way end and the reloads they start come back. Free-running, the threads may lag
    // behind the frames: run frames, letting them catch up, until no network has anything left to raise.
    AdRuntime& runtime = AdRuntime::Of(world);
    auto quiet = [&] {
        return runtime.Primary().Events().Pending() == 0 && runtime.Second().Events().Pending() == 0 &&
               runtime.Mediation().Events().Pending() == 0 && runtime.MainThread().Empty() &&
               runtime.Primary().Queue().Empty();
    };
    for (int frame = 0; frame < 40; ++frame) {
        world.Tick(0.5f);
    }
    for (long spins = 0; spins < 50000000L && !quiet(); ++spins) {
        std::this_thread::yield();
        world.Tick(0.01f);
    }
    for (int frame = 0; frame < 3; ++frame) {
        world.Tick(0.5f);
    }
    ASSERT_TRUE(quiet()) << "the networks still had events to raise";
    int paid = 0;
    for (int r : runs) {
        ASSERT_LE(r, 1) << "an action ran twice";
        paid += r;
    }
    for (const RewardLedger::Held& held : ads.successCallBack.All()) {
        ADD_FAILURE() << "still held after its show ended: network " << static_cast<int>(held.source) << " show "
                      << held.show;
    }
    // Every reward a network raised paid exactly one action: the ones held by the show it ended.
    EXPECT_EQ(paid,
              CountAdLines(world, "\"event\":\"reward\"") +
                  CountAdLines(world, "\"event\":\"closed\",\"unit\":\"second-rewarded\",\"detail\":\"COMPLETED\""));
    EXPECT_GT(paid, 300) << "the networks delivered rewards in the thousands of events";
    EXPECT_GT(CountAdLines(world, "\"event\":\"load-failed\""), 300);
}

} // namespace
} // namespace dz
