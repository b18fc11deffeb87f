/*
 * Simulates a mediation SDK with one banner, one interstitial and one rewarded slot, whose state
 * is kept in flags under mutex_. A load draws its fill and checks reachability on the main thread,
 * then schedules an event that sets the flag and raises the outcome to subscribers on the network
 * thread. A show takes the ready flag at once and schedules the notifications that follow, tagged
 * with a show id. Subscribers therefore have to bring work on game state to the main thread
 * themselves.
 */
#include "platform/ads/MediationNetwork.hpp"

namespace dz {

namespace {
constexpr std::uint64_t kStreamSalt = 0x4d45444941544e31ULL;
const AdError kNoFill{509, "No ads to show."};
const AdError kOffline{520, "No internet connection."};
const AdError kShowFailed{510, "The ad failed to show."};
const AdError kNotReady{509, "No ad is ready to show."};
} // namespace

MediationNetwork::MediationNetwork(const AdContext& context) : AdNetwork(std::string(kName), context, kStreamSalt) {}

void MediationNetwork::Init(const std::string& appKey)
{
    Trace({"sdk", "initialize", appKey, ""});
}

void MediationNetwork::Subscribe(MediationEvent event, Handler handler)
{
    std::lock_guard lock(mutex_);
    handlers_[static_cast<std::size_t>(event)].push_back(std::move(handler));
}

void MediationNetwork::Raise(MediationEvent event, const MediationEventArgs& args)
{
    std::vector<Handler> handlers;
    {
        std::lock_guard lock(mutex_);
        // The list is copied so that handlers run without mutex_ held and may call methods here
        // that lock it, such as IsInterstitialReady or Subscribe. A handler subscribed during a
        // raise gets the next event, not this one.
        handlers = handlers_[static_cast<std::size_t>(event)];
    }
    for (Handler& handler : handlers) {
        handler(args);
    }
}

void MediationNetwork::LoadBanner(AdSize size, MediationBannerPosition position)
{
    bool filled = DrawFill("banner");
    // Read now because the World may not be read on the network thread; it just picks the error of
    // a load that did not fill.
    bool online = Online();
    Trace({"banner", "request", "",
           RequestDetail(std::to_string(size.width) + "x" + std::to_string(size.height) +
                         (position == MediationBannerPosition::Top ? " top" : " bottom"))});
    Events().At(Now() + adtiming::kMediationLoad, [this, filled, online] {
        {
            std::lock_guard lock(mutex_);
            // Assigned, not merged as for the full-screen formats: a reload that fails clears an
            // earlier banner, and BannerVisible turns false while BannerShown keeps the request to
            // show.
            bannerLoaded_ = filled;
        }
        if (filled) {
            TraceLater({"banner", "loaded", "", ""});
            Raise(MediationEvent::BannerLoaded, {});
        } else {
            MediationEventArgs args;
            args.error = online ? kNoFill : kOffline;
            TraceLater({"banner", "load-failed", "", args.error->message});
            Raise(MediationEvent::BannerLoadFailed, args);
        }
    });
}

void MediationNetwork::DisplayBanner()
{
    {
        std::lock_guard lock(mutex_);
        bannerVisible_ = true;
    }
    Trace({"banner", "show", "", ""});
}

void MediationNetwork::HideBanner()
{
    {
        std::lock_guard lock(mutex_);
        bannerVisible_ = false;
    }
    Trace({"banner", "hide", "", ""});
}

bool MediationNetwork::BannerShown() const
{
    std::lock_guard lock(mutex_);
    return bannerVisible_;
}

bool MediationNetwork::BannerVisible() const
{
    std::lock_guard lock(mutex_);
    return bannerVisible_ && bannerLoaded_;
}

void MediationNetwork::LoadInterstitial()
{
    bool filled = DrawFill("interstitial");
    bool online = Online();
    Trace({"interstitial", "request", "", RequestDetail({})});
    Events().At(Now() + adtiming::kMediationLoad, [this, filled, online] {
        {
            std::lock_guard lock(mutex_);
            // A failed load keeps an ad that is already waiting. The flag is no count: two filled
            // loads still allow one show.
            interstitialReady_ = interstitialReady_ || filled;
        }
        if (filled) {
            TraceLater({"interstitial", "loaded", "", ""});
            Raise(MediationEvent::InterstitialReady, {});
        } else {
            MediationEventArgs args;
            args.error = online ? kNoFill : kOffline;
            TraceLater({"interstitial", "load-failed", "", args.error->message});
            Raise(MediationEvent::InterstitialLoadFailed, args);
        }
    });
}

bool MediationNetwork::IsInterstitialReady() const
{
    std::lock_guard lock(mutex_);
    return interstitialReady_;
}

void MediationNetwork::LoadRewardedVideo()
{
    bool filled = DrawFill("rewarded");
    bool online = Online();
    Trace({"rewarded", "request", "", RequestDetail({})});
    Events().At(Now() + adtiming::kMediationLoad, [this, filled, online] {
        bool available = false;
        {
            std::lock_guard lock(mutex_);
            rewardedAvailable_ = rewardedAvailable_ || filled;
            available = rewardedAvailable_;
        }
        if (filled) {
            TraceLater({"rewarded", "loaded", "", ""});
        } else {
            TraceLater({"rewarded", "load-failed", "", online ? kNoFill.message : kOffline.message});
        }
        // Reports the slot, not this load: if an earlier ad is still waiting, a failed load writes
        // load-failed to the timeline yet raises RewardedVideoAvailable.
        Raise(available ? MediationEvent::RewardedVideoAvailable : MediationEvent::RewardedVideoUnavailable, {});
    });
}

bool MediationNetwork::IsRewardedVideoAvailable() const
{
    std::lock_guard lock(mutex_);
    return rewardedAvailable_;
}

std::uint64_t MediationNetwork::ShowInterstitial()
{
    return ShowFullScreen(false);
}

std::uint64_t MediationNetwork::ShowRewardedVideo()
{
    return ShowFullScreen(true);
}

std::uint64_t MediationNetwork::ShowFullScreen(bool rewarded)
{
    std::string format = rewarded ? "rewarded" : "interstitial";
    bool ready = false;
    std::uint64_t showId = 0;
    {
        // Taken now, so that a second show in the same frame does not play the same ad.
        std::lock_guard lock(mutex_);
        bool& flag = rewarded ? rewardedAvailable_ : interstitialReady_;
        ready = flag;
        flag = false;
        // Used up by failed shows too, so a caller can match the returned id with the failure
        // event that carries it.
        showId = nextShow_++;
    }
    Trace({format, "show", "", "show " + std::to_string(showId)});
    AdShowOutcome outcome = Outcome();
    double start = Now();
    MediationEvent failed = rewarded ? MediationEvent::RewardedVideoShowFailed : MediationEvent::InterstitialShowFailed;
    if (!ready || outcome == AdShowOutcome::Failed) {
        // Even an immediate failure goes through the event thread, so the handlers do not run
        // inside this call.
        Events().At(start, [this, format, showId, ready, failed] {
            MediationEventArgs args;
            args.showId = showId;
            args.error = ready ? kShowFailed : kNotReady;
            TraceLater({format, "show-failed", "", args.error->message});
            Raise(failed, args);
        });
        return showId;
    }
    Events().At(start, [this, format, showId, rewarded] {
        MediationEventArgs args;
        args.showId = showId;
        TraceLater({format, "opened", "", ""});
        if (rewarded) {
            Raise(MediationEvent::RewardedVideoOpened, args);
            // The flag was already cleared when the show was requested; subscribers hear of it
            // here, once the ad opens.
            Raise(MediationEvent::RewardedVideoUnavailable, args);
        } else {
            Raise(MediationEvent::InterstitialOpened, args);
            Raise(MediationEvent::InterstitialShowSucceeded, args);
        }
    });
    double length = ShowSeconds(outcome);
    bool reward = rewarded && outcome == AdShowOutcome::Completed;
    // A show at 20 with a length of 5 opens at 20 and closes at 25. Events due at the same time
    // keep their scheduling order, so the opening would come first even with a length of 0.
    Events().At(start + length, [this, format, showId, rewarded, reward] {
        MediationEventArgs args;
        args.showId = showId;
        args.placement = "DefaultRewardedVideo";
        if (reward) {
            args.rewardName = "reward";
            args.rewardAmount = 1;
            TraceLater({format, "reward", "", ""});
            // Raised before the close, so a subscriber that acts on closing already knows whether
            // the reward was earned.
            Raise(MediationEvent::RewardedVideoRewarded, args);
        }
        TraceLater({format, "closed", "", ""});
        Raise(rewarded ? MediationEvent::RewardedVideoClosed : MediationEvent::InterstitialClosed, args);
    });
    return showId;
}

} // namespace dz
