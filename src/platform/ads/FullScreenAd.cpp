/*
 * Holds one loaded ad and lets it be shown at most once. Show claims the ad and hands it to
 * PrimaryAdNetwork, which plays the show and fetches the handlers through EventsCopy as it goes.
 * mutex_ guards the handlers and the two flags.
 */
#include "platform/ads/FullScreenAd.hpp"

#include "platform/ads/PrimaryAdNetwork.hpp"

namespace dz {

std::string_view FullScreenFormatName(FullScreenFormat format)
{
    switch (format) {
    case FullScreenFormat::Interstitial: return "interstitial";
    case FullScreenFormat::Rewarded: return "rewarded";
    case FullScreenFormat::RewardedInterstitial: return "rewarded-interstitial";
    case FullScreenFormat::AppOpen: return "app-open";
    }
    return "interstitial";
}

FullScreenAd::FullScreenAd(PrimaryAdNetwork& network, FullScreenFormat format, std::string adUnit, std::uint64_t id)
    : network_(&network), format_(format), adUnit_(std::move(adUnit)), id_(id)
{
}

void FullScreenAd::SetEvents(Events events)
{
    std::lock_guard lock(mutex_);
    events_ = std::move(events);
}

FullScreenAd::Events FullScreenAd::EventsCopy() const
{
    std::lock_guard lock(mutex_);
    return events_;
}

bool FullScreenAd::CanShow() const
{
    std::lock_guard lock(mutex_);
    return !shown_ && !destroyed_;
}

bool FullScreenAd::Show(RewardHandler onReward)
{
    {
        std::lock_guard lock(mutex_);
        if (shown_ || destroyed_) {
            return false;
        }
        // Claimed in the same locked step as the check, so only one of two calls gets through. It
        // stays set when the ad fails to open.
        shown_ = true;
    }
    // shared_from_this needs an ad owned by a shared_ptr, which is how PrimaryAdNetwork::Load
    // creates it.
    network_->ShowFullScreen(shared_from_this(), std::move(onReward));
    return true;
}

void FullScreenAd::Destroy()
{
    // A show already under way still reports how it ends; the ad only cannot be shown again.
    std::lock_guard lock(mutex_);
    destroyed_ = true;
}

std::string FullScreenAd::ResponseDescription() const
{
    return "sim-primary response " + std::to_string(id_) + " for " + adUnit_;
}

} // namespace dz
