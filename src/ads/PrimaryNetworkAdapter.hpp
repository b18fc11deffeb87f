#pragma once

#include "ads/BannerRetries.hpp"
#include "ads/RewardLedger.hpp"
#include "platform/ads/AdTypes.hpp"
#include "platform/ads/FullScreenAd.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace dz {

class AdsManager;
class BannerView;

// The ad manager's side of the primary network: its three banner views and four full-screen formats, with their
// log lines, event subscriptions and reloads. Works on the manager's own fields (the views, the loaded ads and
// their flags). Every step on an ad object goes through the network's main-thread queue, and every network event
// is carried to the main thread before it touches the manager. Owned by the ad manager.
class PrimaryNetworkAdapter {
  public:
    explicit PrimaryNetworkAdapter(AdsManager& manager) : m_(manager) {}
    PrimaryNetworkAdapter(const PrimaryNetworkAdapter&) = delete;
    PrimaryNetworkAdapter& operator=(const PrimaryNetworkAdapter&) = delete;

    // Places fn on the network's main-thread queue: it runs on the manager during a later frame.
    void Queue(std::function<void(AdsManager&)> fn);

    // Banners: each step queued.
    void RequestBanner(BannerSlot slot);
    void ListenToBanner(BannerSlot slot);
    void ShowBanner(BannerSlot slot);
    void HideBanner(BannerSlot slot);
    void ShowLargeBanner(AdPosition position);

    // Full-screen formats.
    void Load(FullScreenFormat format);
    void RegisterEvents(const std::shared_ptr<FullScreenAd>& ad, const char* prefix, bool reloadOnEnd);
    // Queued: shows the held interstitial if it still can, then reloads it.
    void ShowInterstitial();
    void ShowRewardedVideo(RewardLedger::Action action);
    // Run directly, from a queued step.
    void ShowRewardedInterstitial(RewardLedger::Action action);
    void ShowAppOpen();

    // Raised while the manager shows a full-screen ad, lowered one second after it closed. Nothing reads it: the
    // foreground handler does not tell the game's own ads from the player leaving.
    bool FullScreenAdMarker() const { return fullScreenAdMarker_; }
    void LowerFullScreenMarker();

  private:
    std::shared_ptr<BannerView>& BannerField(BannerSlot slot);
    std::shared_ptr<FullScreenAd>& AdField(FullScreenFormat format);
    const std::string& AdUnit(FullScreenFormat format) const;
    void MakeBanner(BannerSlot slot);
    void OnBannerLoaded(BannerSlot slot, const std::shared_ptr<BannerView>& view);
    void OnBannerFailed(BannerSlot slot, const std::shared_ptr<BannerView>& view, const AdError& error);
    void LoadNow(FullScreenFormat format);
    void OnLoaded(FullScreenFormat format, const std::shared_ptr<FullScreenAd>& ad,
                  const std::optional<AdError>& error);
    void RefreshAdAvailable();
    void RaiseFullScreenMarker();
    void OnFullScreenEnded();

    AdsManager& m_;
    bool fullScreenAdMarker_ = true;
    int openFullScreenAds_ = 0;
};

} // namespace dz
