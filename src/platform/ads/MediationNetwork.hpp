#pragma once

#include "platform/ads/AdNetwork.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

// Events of the mediation network, in the groups it raises them.
enum class MediationEvent {
    RewardedVideoOpened,
    RewardedVideoClosed,
    RewardedVideoAvailable,
    RewardedVideoUnavailable,
    RewardedVideoShowFailed,
    RewardedVideoRewarded,
    RewardedVideoClicked,
    BannerLoaded,
    BannerLoadFailed,
    BannerClicked,
    BannerScreenPresented,
    BannerScreenDismissed,
    BannerLeftApplication,
    InterstitialReady,
    InterstitialLoadFailed,
    InterstitialOpened,
    InterstitialClicked,
    InterstitialShowSucceeded,
    InterstitialShowFailed,
    InterstitialClosed,
    Count
};

// What an event carries: the show it belongs to (each show has its own number), the placement, a reward, an error.
struct MediationEventArgs {
    std::uint64_t showId = 0;
    std::string placement;
    std::string rewardName;
    int rewardAmount = 0;
    std::optional<AdError> error;
};

enum class MediationBannerPosition { Top = 1, Bottom = 2 };

// The simulated mediation network: one banner, interstitials and rewarded videos, readiness asked live, and
// events the game subscribes to. Called on the main thread; its events come on its own thread. Owned by the
// ad runtime.
class MediationNetwork : public AdNetwork {
  public:
    static constexpr std::string_view kName = "mediation";
    using Handler = std::function<void(const MediationEventArgs&)>;

    explicit MediationNetwork(const AdContext& context);

    void Init(const std::string& appKey);
    void Subscribe(MediationEvent event, Handler handler);

    void LoadBanner(AdSize size, MediationBannerPosition position);
    void DisplayBanner();
    void HideBanner();
    bool BannerVisible() const;
    // Shown and not hidden since, loaded or not.
    bool BannerShown() const;

    void LoadInterstitial();
    bool IsInterstitialReady() const;
    // Returns the show's number; a show with nothing ready fails through the show-failed event.
    std::uint64_t ShowInterstitial();

    void LoadRewardedVideo();
    bool IsRewardedVideoAvailable() const;
    std::uint64_t ShowRewardedVideo();

  private:
    // Network thread.
    void Raise(MediationEvent event, const MediationEventArgs& args);
    std::uint64_t ShowFullScreen(bool rewarded);

    mutable std::mutex mutex_;
    std::array<std::vector<Handler>, static_cast<std::size_t>(MediationEvent::Count)> handlers_;
    bool interstitialReady_ = false;
    bool rewardedAvailable_ = false;
    bool bannerLoaded_ = false;
    bool bannerVisible_ = false;
    std::uint64_t nextShow_ = 1;
};

} // namespace dz
