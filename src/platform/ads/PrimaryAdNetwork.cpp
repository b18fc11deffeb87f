/*
 * Simulates an ad network whose calls return before their results are known to the game. A load or
 * show settles its fill, connection or outcome during the call, then schedules a lambda holding
 * those values as a timed event. The lambdas trace what happened and pass the game's callbacks
 * through Raise, which picks the thread they run on. Load produces a full-screen ad, and
 * ShowFullScreen takes it from opening to close, or to a single failure.
 */
#include "platform/ads/PrimaryAdNetwork.hpp"

#include "platform/core/World.hpp"

namespace dz {

namespace {
constexpr std::uint64_t kStreamSalt = 0x5052494d41525931ULL;
const AdError kNoFill{3, "No fill."};
const AdError kOffline{2, "Network error: the internet cannot be reached."};
const AdError kFailedToOpen{1, "The ad could not be shown."};
const AdValue kPaid{1200, "USD"};
} // namespace

// The context's world must not be null, because its log is fetched here for the queue.
PrimaryAdNetwork::PrimaryAdNetwork(const AdContext& context)
    : AdNetwork(std::string(kName), context, kStreamSalt), queue_(context.world->GetLog())
{
}

void PrimaryAdNetwork::TraceAd(std::string_view format, std::string_view event, const std::string& unit,
                               std::string detail)
{
    Trace(AdTraceLine{std::string(format), std::string(event), unit, std::move(detail)});
}

void PrimaryAdNetwork::TraceAdLater(std::string_view format, std::string_view event, const std::string& unit,
                                    std::string detail)
{
    TraceLater(AdTraceLine{std::string(format), std::string(event), unit, std::move(detail)});
}

// The flag is read when a notification is raised, not when its event was scheduled, so switching
// it also affects loads and shows already under way. Run directly, the handler returns before the
// event goes on to its next step.
void PrimaryAdNetwork::Raise(std::function<void()> notify)
{
    if (RaisesAdEventsOnMainThread()) {
        MainThread().Post(std::move(notify));
    } else {
        notify();
    }
}

void PrimaryAdNetwork::Initialize(std::function<void()> onComplete)
{
    TraceAd("sdk", "initialize", {});
    Events().At(Now() + adtiming::kInitialize, [this, onComplete = std::move(onComplete)] {
        // Stored before onComplete is raised, so a callback that asks Initialized() gets true. The
        // release store pairs with the acquire load there.
        initialized_.store(true, std::memory_order_release);
        TraceAdLater("sdk", "initialized", {});
        if (onComplete) {
            Raise(onComplete);
        }
    });
}

void PrimaryAdNetwork::SetRequestConfiguration(RequestConfiguration configuration)
{
    configuration_ = std::move(configuration);
    // Reads the member, since the parameter has been moved from by now.
    TraceAd("sdk", "request-configuration", {}, "max-rating " + configuration_.maxAdContentRating);
}

void PrimaryAdNetwork::SubscribeAppStateChanged(std::function<void(AppState)> handler)
{
    std::lock_guard lock(appStateMutex_);
    appStateHandlers_.push_back(std::move(handler));
}

void PrimaryAdNetwork::NotifyAppState(AppState state)
{
    Events().At(Now(), [this, state] {
        TraceAdLater("app", state == AppState::Foreground ? "foreground" : "background", {});
        std::vector<std::function<void(AppState)>> handlers;
        {
            // Handlers are copied under the lock and raised outside it: one that subscribes
            // another would otherwise lock the same non-recursive mutex again. A handler added
            // that way first hears the next change.
            std::lock_guard lock(appStateMutex_);
            handlers = appStateHandlers_;
        }
        for (auto& handler : handlers) {
            Raise([handler, state] { handler(state); });
        }
    });
}

std::shared_ptr<BannerView> PrimaryAdNetwork::CreateBannerView(std::string adUnit, AdSize size, AdPosition position)
{
    auto view = std::make_shared<BannerView>(*this, std::move(adUnit), size, position, nextId_++);
    TraceAd("banner", "create", view->AdUnit(),
            std::to_string(size.width) + "x" + std::to_string(size.height) + " " +
                std::string(AdPositionName(position)));
    return view;
}

void PrimaryAdNetwork::LoadBanner(const std::shared_ptr<BannerView>& view)
{
    bool filled = DrawFill(view->AdUnit());
    bool online = Online();
    // Taken from the counter that also numbers views and full-screen ads: on a new network, a
    // first banner gets 1 and its first load 2.
    std::uint64_t response = nextId_++;
    TraceAd("banner", "request", view->AdUnit(), RequestDetail({}));
    // The captured view stays alive until its load completes. An error is passed even with a fill,
    // so filled is what tells the two results apart.
    Events().At(Now() + adtiming::kPrimaryLoad, [view, filled, online, response] {
        view->CompleteLoad(filled, response, online ? kNoFill : kOffline);
    });
}

void PrimaryAdNetwork::ShowBanner(const std::shared_ptr<BannerView>& view)
{
    Events().At(Now(), [view] { view->RecordImpression(); });
}

void PrimaryAdNetwork::Load(FullScreenFormat format, std::string adUnit, LoadCallback callback)
{
    bool filled = DrawFill(adUnit);
    bool online = Online();
    std::uint64_t id = nextId_++;
    std::string_view formatName = FullScreenFormatName(format);
    TraceAd(formatName, "request", adUnit, RequestDetail({}));
    // Fill and connection were settled at the request, so losing the connection during the load
    // changes nothing. The connection only chooses the error of an unfilled load. The callback
    // gets either an ad or an error, never both, and must not be empty.
    Events().At(Now() + adtiming::kPrimaryLoad, [this, format, formatName, adUnit = std::move(adUnit),
                                                 callback = std::move(callback), filled, online, id] {
        if (!filled) {
            AdError error = online ? kNoFill : kOffline;
            TraceAdLater(formatName, "load-failed", adUnit, error.message);
            Raise([callback, error] { callback(nullptr, error); });
            return;
        }
        auto ad = std::make_shared<FullScreenAd>(*this, format, adUnit, id);
        TraceAdLater(formatName, "loaded", adUnit);
        Raise([callback, ad] { callback(ad, std::nullopt); });
    });
}

void PrimaryAdNetwork::ShowFullScreen(const std::shared_ptr<FullScreenAd>& ad, FullScreenAd::RewardHandler onReward)
{
    std::string_view formatName = FullScreenFormatName(ad->Format());
    TraceAd(formatName, "show", ad->AdUnit());
    AdShowOutcome outcome = Outcome();
    double start = Now();
    if (outcome == AdShowOutcome::Failed) {
        Events().At(start, [this, ad, formatName] {
            TraceAdLater(formatName, "failed-to-open", ad->AdUnit(), kFailedToOpen.message);
            // Handlers are looked up when the event runs, so one set after the show call but
            // before this point is still used. A failed show raises neither opened nor closed.
            if (auto failed = ad->EventsCopy().failedToOpen) {
                Raise([failed] { failed(kFailedToOpen); });
            }
        });
        return;
    }
    Events().At(start, [this, ad, formatName] {
        FullScreenAd::Events events = ad->EventsCopy();
        TraceAdLater(formatName, "opened", ad->AdUnit());
        if (events.opened) {
            Raise(events.opened);
        }
        TraceAdLater(formatName, "impression", ad->AdUnit());
        if (events.impression) {
            Raise(events.impression);
        }
        TraceAdLater(formatName, "paid", ad->AdUnit(), std::to_string(kPaid.valueMicros) + " " + kPaid.currencyCode);
        if (events.paid) {
            Raise([paid = events.paid] { paid(kPaid); });
        }
    });
    // Measured from the start taken at the call: with a start of 10 and a length of 15, the ad
    // closes at 25.
    double length = ShowSeconds(outcome);
    // A skipped show, or an ad of a format without rewards, still closes but gives no reward.
    bool rewarded = outcome == AdShowOutcome::Completed && ad->Rewarded();
    Events().At(start + length, [this, ad, formatName, rewarded, onReward = std::move(onReward)] {
        if (rewarded) {
            TraceAdLater(formatName, "reward", ad->AdUnit());
            if (onReward) {
                Raise([onReward] { onReward(AdReward{"reward", 1.0}); });
            }
        }
        TraceAdLater(formatName, "closed", ad->AdUnit());
        // Copied afresh rather than kept from the opening, so a closed handler set while the ad is
        // showing is called. It is raised after the reward.
        if (auto closed = ad->EventsCopy().closed) {
            Raise(closed);
        }
    });
}

} // namespace dz
