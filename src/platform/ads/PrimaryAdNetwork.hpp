#pragma once

#include "platform/ads/AdNetwork.hpp"
#include "platform/ads/BannerView.hpp"
#include "platform/ads/FullScreenAd.hpp"
#include "platform/ads/MainThreadQueue.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

// What every request of the primary network is subject to.
struct RequestConfiguration {
    // "G", "PG", "T", "MA"; empty for no limit.
    std::string maxAdContentRating;
};

// The simulated primary ad network: banners, interstitials, rewarded videos, rewarded interstitials and app-open
// ads, a main-thread queue, the option to raise ad events on the main thread, and the app's background and
// foreground notifications. Owned by the ad runtime. Called on the main thread; its notifications come on its
// event thread unless told to raise them on the main thread.
class PrimaryAdNetwork : public AdNetwork {
  public:
    static constexpr std::string_view kName = "primary";
    // The network's own test ad units: they behave as any unit and are safe to use in development.
    static constexpr std::string_view kTestBannerUnit = "sim-primary-test/banner";
    static constexpr std::string_view kTestInterstitialUnit = "sim-primary-test/interstitial";
    static constexpr std::string_view kTestRewardedUnit = "sim-primary-test/rewarded";
    static constexpr std::string_view kTestRewardedInterstitialUnit = "sim-primary-test/rewarded-interstitial";
    static constexpr std::string_view kTestAppOpenUnit = "sim-primary-test/app-open";

    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

    explicit PrimaryAdNetwork(const AdContext& context);

    void Initialize(std::function<void()> onComplete);
    bool Initialized() const { return initialized_.load(std::memory_order_acquire); }
    void SetRequestConfiguration(RequestConfiguration configuration);
    const RequestConfiguration& GetRequestConfiguration() const { return configuration_; }

    // Holds for the rest of the run once set.
    void SetRaiseAdEventsOnMainThread(bool onMain) { raiseOnMain_.store(onMain, std::memory_order_release); }
    bool RaisesAdEventsOnMainThread() const { return raiseOnMain_.load(std::memory_order_acquire); }

    void SubscribeAppStateChanged(std::function<void(AppState)> handler);
    // From the platform: the app went to the background or came back.
    void NotifyAppState(AppState state);

    // The network's main-thread queue: the task runs on the main thread at the next frame's delivery point.
    void PostToMainThread(std::function<void()> task) { queue_.Post(std::move(task)); }
    MainThreadQueue& Queue() { return queue_; }

    std::shared_ptr<BannerView> CreateBannerView(std::string adUnit, AdSize size, AdPosition position);
    // The callback comes with the ad, or with an error.
    void Load(FullScreenFormat format, std::string adUnit, LoadCallback callback);

  private:
    friend class BannerView;
    friend class FullScreenAd;

    // Network thread: runs the notification here, or hands it to the main thread when told to.
    void Raise(std::function<void()> notify);
    void LoadBanner(const std::shared_ptr<BannerView>& view);
    void ShowBanner(const std::shared_ptr<BannerView>& view);
    void ShowFullScreen(const std::shared_ptr<FullScreenAd>& ad, FullScreenAd::RewardHandler onReward);
    void TraceAd(std::string_view format, std::string_view event, const std::string& unit, std::string detail = {});
    void TraceAdLater(std::string_view format, std::string_view event, const std::string& unit,
                      std::string detail = {});

    MainThreadQueue queue_;
    std::atomic<bool> raiseOnMain_{false};
    std::atomic<bool> initialized_{false};
    RequestConfiguration configuration_;
    std::mutex appStateMutex_;
    std::vector<std::function<void(AppState)>> appStateHandlers_;
    std::uint64_t nextId_ = 1;
};

} // namespace dz
