// The second and mediation networks: loads, shows, listeners and event handlers.
#include "ads/AdsManager.hpp"

#include "platform/ads/AdRuntime.hpp"
#include "platform/core/World.hpp"

namespace dz {

namespace {

// The manager in the second network's three listener roles. Called on the network's thread: each call is
// carried to the manager on the main thread. A show listener is made per show, so that its end reaches the
// reward action of that show only.
class SecondListener : public SecondInitListener, public SecondLoadListener, public SecondShowListener {
  public:
    // The show number matters to the failure and completion calls alone; listeners made for
    // initialization or loading pass 0.
    SecondListener(AdsManager::MainHop hop, std::uint64_t show) : hop_(std::move(hop)), show_(show) {}

    void OnInitializationComplete() override
    {
        hop_([](AdsManager& m) { m.OnInitializationComplete(); });
    }
    void OnInitializationFailed(SecondErrorKind kind, const std::string& message) override
    {
        hop_([kind, message](AdsManager& m) { m.OnInitializationFailed(kind, message); });
    }
    void OnAdLoaded(const std::string& placement) override
    {
        // The placement is captured by copy, here and in the calls below, because the reference
        // belongs to the network's call and may be gone when the hopped function runs.
        hop_([placement](AdsManager& m) { m.OnSecondAdLoaded(placement); });
    }
    void OnAdFailedToLoad(const std::string& placement, SecondErrorKind kind, const std::string& message) override
    {
        hop_([placement, kind, message](AdsManager& m) { m.OnSecondAdFailedToLoad(placement, kind, message); });
    }
    void OnShowFailure(const std::string& placement, SecondErrorKind kind, const std::string& message) override
    {
        // show_ is copied into the closure instead of capturing this, so the function can still
        // run after the listener itself has been released.
        hop_([placement, kind, message, show = show_](AdsManager& m) {
            m.OnSecondShowFailure(placement, kind, message, show);
        });
    }
    void OnShowStart(const std::string& placement) override
    {
        hop_([placement](AdsManager& m) { m.OnSecondShowStart(placement); });
    }
    void OnShowClick(const std::string& placement) override
    {
        hop_([placement](AdsManager& m) { m.OnSecondShowClick(placement); });
    }
    void OnShowComplete(const std::string& placement, SecondShowCompletionState state) override
    {
        hop_([placement, state, show = show_](AdsManager& m) { m.OnSecondShowComplete(placement, state, show); });
    }

  private:
    AdsManager::MainHop hop_;
    // Links this listener to one held reward action. It is 0 where HoldReward was not called, as
    // for interstitial shows.
    std::uint64_t show_;
};

} // namespace

std::shared_ptr<SecondInitListener> AdsManager::SecondInitHandler()
{
    return std::make_shared<SecondListener>(Hop(), 0);
}

std::shared_ptr<SecondLoadListener> AdsManager::SecondLoadHandler()
{
    return std::make_shared<SecondListener>(Hop(), 0);
}

std::shared_ptr<SecondShowListener> AdsManager::SecondShowHandler(std::uint64_t show)
{
    return std::make_shared<SecondListener>(Hop(), show);
}

// ---- Second network ------------------------------------------------------------------------------------------

void AdsManager::LoadSecondInterstital()
{
    GetLog().Info("Loading Ad: " + secondInterId);
    Ads().Second().Load(secondInterId, SecondLoadHandler());
}

void AdsManager::LoadSecondRewarded()
{
    GetLog().Info("Loading Ad: " + secondRewardedId);
    Ads().Second().Load(secondRewardedId, SecondLoadHandler());
}

// Without a ready ad the call does nothing: the action is not kept for later and no load is
// started.
void AdsManager::ShowSecondRewarded(RewardAction action)
{
    if (!isReadyRewarded) {
        return;
    }
    // The manager numbers these shows itself. If nextShow_ is 7, the action is held with 7, the
    // counter moves to 8, and the id HoldReward returns travels in the listener. Holding comes
    // before Show so that an early end event finds the action.
    std::uint64_t show = HoldReward(RewardSource::Second, nextShow_++, std::move(action));
    Ads().Second().Show(secondRewardedId, SecondShowHandler(show));
}

// When no ad is ready this loads one for a later call; the ad is not shown by itself once it
// arrives.
void AdsManager::ShowSecondInterstitalDefault()
{
    GetLog().Info("Showing Ad: " + secondInterId);
    if (isReadyInter) {
        // An interstitial pays no reward, so its listener carries 0 instead of a held show.
        Ads().Second().Show(secondInterId, SecondShowHandler(0));
    } else {
        LoadSecondInterstital();
    }
}

void AdsManager::OnInitializationComplete()
{
    GetLog().Info("Second ad network initialization complete.");
}

void AdsManager::OnInitializationFailed(SecondErrorKind kind, const std::string& message)
{
    GetLog().Info("Second ad network initialization failed: " + std::string(SecondErrorKindName(kind)) + " - " +
                  message);
}

// Turns the network's placement name into a ready flag. The two tests are independent: a placement
// used for both formats would set both flags, and an unknown one sets neither.
void AdsManager::OnSecondAdLoaded(const std::string& placement)
{
    if (placement == secondInterId) {
        isReadyInter = true;
    }
    if (placement == secondRewardedId) {
        isReadyRewarded = true;
    }
}

// Clears the flag of the placement that failed, which makes ShowSecondRewarded refuse and
// ShowSecondInterstitalDefault load again. No retry is started here.
void AdsManager::OnSecondAdFailedToLoad(const std::string& placement, SecondErrorKind /*kind*/,
                                        const std::string& /*message*/)
{
    if (placement == secondInterId) {
        isReadyInter = false;
    }
    if (placement == secondRewardedId) {
        isReadyRewarded = false;
    }
}

void AdsManager::OnSecondShowFailure(const std::string& placement, SecondErrorKind kind, const std::string& message,
                                     std::uint64_t show)
{
    GetLog().Error("Error showing Ad Unit " + placement + ": " + std::string(SecondErrorKindName(kind)) + " - " +
                   message);
    // The show will bring no reward, so its action is released. Only the action held under this
    // number is named, which leaves other shows' actions alone.
    DropReward(RewardSource::Second, show);
}

void AdsManager::OnSecondShowStart(const std::string& /*placement*/) {}

void AdsManager::OnSecondShowClick(const std::string& /*placement*/) {}

// Ends a show of either format. For a completed rewarded show numbered 7, the action is paid, the
// next ad is requested, the ready flag is cleared, and number 7 is then dropped. Any other ending
// skips the payment and goes to the drop.
void AdsManager::OnSecondShowComplete(const std::string& placement, SecondShowCompletionState state,
                                      std::uint64_t show)
{
    // Skipping uses up an interstitial just as completing it does, so both clear the flag and the
    // next show call loads a new ad.
    if (placement == secondInterId &&
        (state == SecondShowCompletionState::Skipped || state == SecondShowCompletionState::Completed)) {
        isReadyInter = false;
    }
    if (placement == secondRewardedId && state == SecondShowCompletionState::Completed) {
        // Payment must come before the DropReward at the end, which would otherwise discard the
        // action unpaid. The flag cleared below is set again when OnSecondAdLoaded reports the new
        // ad.
        PayReward(RewardSource::Second, show);
        LoadSecondRewarded();
        isReadyRewarded = false;
    }
    // A show that ended without its reward takes its action with it.
    DropReward(RewardSource::Second, show);
}

// ---- Mediation network ---------------------------------------------------------------------------------------

void AdsManager::LoadMediationBanner()
{
    Ads().Mediation().LoadBanner(AdSize::Banner(), mediationBannerPosition);
    // Hiding straight after the load keeps the banner off the screen until ShowMediationBanner
    // asks for it.
    Ads().Mediation().HideBanner();
}

// Passes the request on without looking at isMediationBannerAvailable; a caller that cares whether
// a banner has loaded must test the flag first.
void AdsManager::ShowMediationBanner()
{
    Ads().Mediation().DisplayBanner();
}

void AdsManager::HideMediationBanner()
{
    Ads().Mediation().HideBanner();
}

void AdsManager::LoadMediationInterstitial()
{
    Ads().Mediation().LoadInterstitial();
}

void AdsManager::ShowMediationInterstitial()
{
    Ads().Mediation().ShowInterstitial();
}

void AdsManager::LoadMediationRewarded()
{
    Ads().Mediation().LoadRewardedVideo();
}

void AdsManager::ShowMediationRewarded(RewardAction action)
{
    // Here the network hands out the show number, so the action can be held only after the call
    // returns. The same number comes back as args.showId in the rewarded, closed and show-failed
    // events.
    std::uint64_t show = Ads().Mediation().ShowRewardedVideo();
    HoldReward(RewardSource::Mediation, show, std::move(action));
}

// Connects mediation events to the manager's handlers. Without these subscriptions the rewarded
// video handlers below would not be called, and an action held by ShowMediationRewarded would be
// neither paid nor dropped through them.
void AdsManager::AddMediationListerners()
{
    MediationNetwork& network = Ads().Mediation();
    MainHop hop = Hop();
    using Handler = void (AdsManager::*)(const MediationEventArgs&);
    // The outer lambda may capture by reference because it is used only inside this function. The
    // inner ones outlive it, so they copy the hop and the handler, and the event arguments are
    // copied again for the hop.
    auto subscribe = [&](MediationEvent event, Handler handler) {
        network.Subscribe(event, [hop, handler](const MediationEventArgs& args) {
            hop([handler, args](AdsManager& m) { (m.*handler)(args); });
        });
    };
    using E = MediationEvent;
    // Each event is paired with one handler of the same signature. Several handlers are empty, so
    // their events arrive and change nothing.
    subscribe(E::RewardedVideoOpened, &AdsManager::RewardedVideoOnAdOpenedEvent);
    subscribe(E::RewardedVideoClosed, &AdsManager::RewardedVideoOnAdClosedEvent);
    subscribe(E::RewardedVideoAvailable, &AdsManager::RewardedVideoOnAdAvailable);
    subscribe(E::RewardedVideoUnavailable, &AdsManager::RewardedVideoOnAdUnavailable);
    subscribe(E::RewardedVideoShowFailed, &AdsManager::RewardedVideoOnAdShowFailedEvent);
    subscribe(E::RewardedVideoRewarded, &AdsManager::RewardedVideoOnAdRewardedEvent);
    subscribe(E::RewardedVideoClicked, &AdsManager::RewardedVideoOnAdClickedEvent);
    subscribe(E::BannerLoaded, &AdsManager::BannerOnAdLoadedEvent);
    subscribe(E::BannerLoadFailed, &AdsManager::BannerOnAdLoadFailedEvent);
    subscribe(E::BannerClicked, &AdsManager::BannerOnAdClickedEvent);
    subscribe(E::BannerScreenPresented, &AdsManager::BannerOnAdScreenPresentedEvent);
    subscribe(E::BannerScreenDismissed, &AdsManager::BannerOnAdScreenDismissedEvent);
    subscribe(E::BannerLeftApplication, &AdsManager::BannerOnAdLeftApplicationEvent);
    subscribe(E::InterstitialReady, &AdsManager::InterstitialOnAdReadyEvent);
    subscribe(E::InterstitialLoadFailed, &AdsManager::InterstitialOnAdLoadFailed);
    subscribe(E::InterstitialOpened, &AdsManager::InterstitialOnAdOpenedEvent);
    subscribe(E::InterstitialClicked, &AdsManager::InterstitialOnAdClickedEvent);
    subscribe(E::InterstitialShowSucceeded, &AdsManager::InterstitialOnAdShowSucceededEvent);
    subscribe(E::InterstitialShowFailed, &AdsManager::InterstitialOnAdShowFailedEvent);
    subscribe(E::InterstitialClosed, &AdsManager::InterstitialOnAdClosedEvent);
}

void AdsManager::RewardedVideoOnAdOpenedEvent(const MediationEventArgs& /*args*/) {}

// Closing ends the show's claim: if the video numbered 12 closes with its action still held, that
// action is released and cannot be paid afterwards.
void AdsManager::RewardedVideoOnAdClosedEvent(const MediationEventArgs& args)
{
    DropReward(RewardSource::Mediation, args.showId);
}

void AdsManager::RewardedVideoOnAdAvailable(const MediationEventArgs& /*args*/) {}
void AdsManager::RewardedVideoOnAdUnavailable(const MediationEventArgs& /*args*/) {}

// A video that could not be shown earns nothing, so the action held for it is released as it is on
// closing.
void AdsManager::RewardedVideoOnAdShowFailedEvent(const MediationEventArgs& args)
{
    DropReward(RewardSource::Mediation, args.showId);
}

// The reward is matched by show number and not by the latest request, so the action that runs is
// the one given for this very show.
void AdsManager::RewardedVideoOnAdRewardedEvent(const MediationEventArgs& args)
{
    PayReward(RewardSource::Mediation, args.showId);
}

void AdsManager::RewardedVideoOnAdClickedEvent(const MediationEventArgs& /*args*/) {}

// This event and the load failure below are the two that move isMediationBannerAvailable. It
// records that a banner has loaded, not that it is visible, since LoadMediationBanner hides it.
void AdsManager::BannerOnAdLoadedEvent(const MediationEventArgs& /*args*/)
{
    isMediationBannerAvailable = true;
}

void AdsManager::BannerOnAdLoadFailedEvent(const MediationEventArgs& /*args*/)
{
    isMediationBannerAvailable = false;
}

void AdsManager::BannerOnAdClickedEvent(const MediationEventArgs& /*args*/) {}
void AdsManager::BannerOnAdScreenPresentedEvent(const MediationEventArgs& /*args*/) {}
void AdsManager::BannerOnAdScreenDismissedEvent(const MediationEventArgs& /*args*/) {}
void AdsManager::BannerOnAdLeftApplicationEvent(const MediationEventArgs& /*args*/) {}
// The interstitial events, from here to the end, leave no trace in the manager: no ready flag is
// kept, the full-screen marker is not touched, and closing does not start another load.
void AdsManager::InterstitialOnAdReadyEvent(const MediationEventArgs& /*args*/) {}
void AdsManager::InterstitialOnAdLoadFailed(const MediationEventArgs& /*args*/) {}
void AdsManager::InterstitialOnAdOpenedEvent(const MediationEventArgs& /*args*/) {}
void AdsManager::InterstitialOnAdClickedEvent(const MediationEventArgs& /*args*/) {}
void AdsManager::InterstitialOnAdShowSucceededEvent(const MediationEventArgs& /*args*/) {}
void AdsManager::InterstitialOnAdShowFailedEvent(const MediationEventArgs& /*args*/) {}
void AdsManager::InterstitialOnAdClosedEvent(const MediationEventArgs& /*args*/) {}

} // namespace dz
