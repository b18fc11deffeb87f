#include "ads/AdsManager.hpp"
#include "platform/ads/AdRuntime.hpp"
#include "platform/ads/MediationNetwork.hpp"
#include "platform/core/World.hpp"

#include <benchmark/benchmark.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A World with the ad manager started and every start-up load back, so that nothing is due any more.
dz::AdsManager& StartAds(dz::World& world)
{
    dz::AdsManager& ads = world.CreateGameObject("AdsManager").AddComponent<dz::AdsManager>();
    ads.interId = "inter";
    ads.rewardedId = "rewarded";
    ads.secondInterId = "second-inter";
    ads.secondRewardedId = "second-rewarded";
    ads.secondGameId = "game";
    for (int i = 0; i < 600; ++i) {
        world.Tick(kFrame);
    }
    return ads;
}

// The frame of a World with one plain object: what the ad layer's cost is read against.
void BM_FrameWithoutAds(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    world.CreateGameObject("Plain");
    world.Tick(kFrame);
    for (auto _ : state) {
        world.Tick(kFrame);
    }
}
BENCHMARK(BM_FrameWithoutAds);

// The ad layer idle: the manager's per-frame step (launch trigger, banner retries) and the delivery point with
// nothing due on any of the four network threads, none of which is woken.
void BM_FrameAdsIdle(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    StartAds(world);
    for (auto _ : state) {
        world.Tick(kFrame);
    }
}
BENCHMARK(BM_FrameAdsIdle);

// Events being delivered: one mediation load asked for each frame, so that from two seconds on each frame hands
// its network thread one due event, waits for it and runs what it posts on the main thread.
void BM_FrameAdsDelivering(benchmark::State& state)
{
    dz::World world(dz::WorldOptions::Quiet());
    dz::AdsManager& ads = StartAds(world);
    dz::MediationNetwork& mediation = dz::AdRuntime::Of(world).Mediation();
    for (int i = 0; i < 130; ++i) {
        mediation.LoadInterstitial();
        world.Tick(kFrame);
    }
    for (auto _ : state) {
        mediation.LoadInterstitial();
        world.Tick(kFrame);
    }
    benchmark::DoNotOptimize(ads.isReadyInter);
}
BENCHMARK(BM_FrameAdsDelivering);

} // namespace
