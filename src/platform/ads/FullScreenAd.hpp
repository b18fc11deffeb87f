#pragma once

#include "platform/ads/AdTypes.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace dz {

class PrimaryAdNetwork;

enum class FullScreenFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen };
std::string_view FullScreenFormatName(FullScreenFormat format);

struct AdReward {
    std::string type;
    double amount = 0.0;
};

// A loaded full-screen ad of the primary network (interstitial, rewarded video, rewarded interstitial, app
// open). It shows once: it opens, records an impression and is paid, then, after the simulated time of the
// run's outcome, reports the reward (rewarded formats watched to the end) and closes; or it fails to open.
// Events come on the network's thread, or on the main thread when the network is told to.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    struct Events {
        std::function<void(const AdValue&)> paid;
        std::function<void()> impression;
        std::function<void()> clicked;
        std::function<void()> opened;
        std::function<void()> closed;
        std::function<void(const AdError&)> failedToOpen;
    };
    using RewardHandler = std::function<void(const AdReward&)>;

    FullScreenAd(PrimaryAdNetwork& network, FullScreenFormat format, std::string adUnit, std::uint64_t id);

    // Main thread.
    void SetEvents(Events events);
    bool CanShow() const;
    // Shows the ad; the handler of a rewarded format runs when the player earns the reward. False when it
    // cannot show (already shown, destroyed).
    bool Show(RewardHandler onReward = {});
    void Destroy();

    FullScreenFormat Format() const { return format_; }
    const std::string& AdUnit() const { return adUnit_; }
    std::uint64_t Id() const { return id_; }
    std::string ResponseDescription() const;

  private:
    friend class PrimaryAdNetwork;
    Events EventsCopy() const;
    bool Rewarded() const
    {
        return format_ == FullScreenFormat::Rewarded || format_ == FullScreenFormat::RewardedInterstitial;
    }

    PrimaryAdNetwork* network_;
    FullScreenFormat format_;
    std::string adUnit_;
    std::uint64_t id_;
    mutable std::mutex mutex_;
    Events events_;
    bool shown_ = false;
    bool destroyed_ = false;
};

} // namespace dz
