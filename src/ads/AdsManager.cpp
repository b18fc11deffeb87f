/*
 * Chooses which of three ad networks serves each request and keeps the ready flags and reward
 * actions in step with what the networks report. Awake claims the world's one manager slot, Start
 * initialises the networks, and a delayed call loads the ads, or Update does so once a pending
 * consent question is answered. Show calls try the networks in a fixed order and ask for loads
 * when nothing is ready. A reward action is filed in successCallBack under its network and show
 * number until an event pays or drops it. The primary_, second_ and mediation_ helpers do the
 * network-specific work.
 */
#include "ads/AdsManager.hpp"

#include "platform/ads/AdRuntime.hpp"
#include "platform/ads/ConsentService.hpp"
#include "platform/ads/MediationNetwork.hpp"
#include "platform/ads/PrimaryAdNetwork.hpp"
#include "platform/ads/SecondAdNetwork.hpp"
#include "platform/core/World.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/web/Reachability.hpp"
#include "shared/PrefKeys.hpp"

#include <algorithm>

namespace dz {

// Carries a call from a network callback to the manager through the main-thread queue. The task
// holds its own copy of the reference and looks the manager up only when it runs, so a call that
// arrives after the manager is gone does nothing. The hop itself need not outlive the task.
void AdsManagerHop::operator()(std::function<void(AdsManager&)> fn) const
{
    queue->RunOrPost([self = self, fn = std::move(fn)] {
        if (AdsManager* manager = self.Get()) {
            fn(*manager);
        }
    });
}

AdsManagerHop AdsManager::Hop()
{
    // The queue is held as a plain pointer into the ad runtime, so a hop must not be used after
    // that runtime has gone.
    return AdsManagerHop{Ref<AdsManager>(this), &Ads().MainThread()};
}

AdRuntime& AdsManager::Ads() const
{
    return AdRuntime::Of(GetWorld());
}

bool AdsManager::AdsRemoved() const
{
    // The preference is text, not a flag: only exactly "true" counts, so "True" or "1" would leave
    // the ads on.
    return Prefs().GetString(keys::kRemoveAds) == "true";
}

bool AdsManager::Online() const
{
    return Reachability::Of(GetWorld()).InternetReachable();
}

void AdsManager::Awake()
{
    // A reference to the world's slot, not a copy: the assignment below is what registers this
    // manager for later ones to find.
    Ref<AdsManager>& instance = Instance(GetWorld());
    if (AdsManager* registered = instance.Get(); registered != nullptr && registered != this) {
        // The scene was started with a manager already running: this one never starts the networks a second time.
        standingDown_ = true;
        SetEnabled(false);
        return;
    }
    instance = this;
    // Keeps the manager, its loaded ads and its pending rewards alive when LoadScene replaces the
    // scene.
    GetWorld().DontDestroyOnLoad(gameObject());
    // Has to happen before Start, since the loads use these ids. All three banner slots share one
    // test unit, and only the primary network's ids are replaced; the ids of the other two
    // networks stay as configured.
    if (isTestMode) {
        bannerIdLow = PrimaryAdNetwork::kTestBannerUnit;
        bannerIdMedium = PrimaryAdNetwork::kTestBannerUnit;
        largeBannerId = PrimaryAdNetwork::kTestBannerUnit;
        interId = PrimaryAdNetwork::kTestInterstitialUnit;
        rewardedId = PrimaryAdNetwork::kTestRewardedUnit;
        appOpenId = PrimaryAdNetwork::kTestAppOpenUnit;
        rewardedInterId = PrimaryAdNetwork::kTestRewardedInterstitialUnit;
    }
}

void AdsManager::Start()
{
    InitializeSDKs();
}

void AdsManager::InitializeSDKs()
{
    AdRuntime& ads = Ads();
    ads.Primary().Initialize(nullptr);
    ads.Mediation().Init(mediationAppKey);
    if (isChildDirected) {
        ads.Primary().SetRequestConfiguration(RequestConfiguration{"G"});
    }
    ads.Analytics().Initialize();
    // The subscription holds a hop rather than this, so a state change reported from another
    // thread, or after the manager is destroyed, is still handled properly. The state is copied
    // into the inner call because that may run later.
    AdsManagerHop hop = Hop();
    ads.Primary().SubscribeAppStateChanged(
        [hop](AppState state) { hop([state](AdsManager& m) { m.OnAppStateChanged(state); }); });
    second_.Initialize();
    // Loading starts two seconds in and the scene change comes at six, which gives the first
    // requests about four seconds' head start. LoadAllAds may still put itself off if consent is
    // undecided.
    Invoke(&AdsManager::LoadAllAds, 2.0f);
    Invoke(&AdsManager::LoadScene, 6.0f);
}

void AdsManager::LoadAllAds()
{
    AdRuntime& ads = Ads();
    // Nothing is asked of the networks while the player is still being asked for consent; the loads follow
    // the answer, and a refusal leaves only non-personalised ads.
    if (ads.Consent().Deciding()) {
        // Update watches this flag and calls LoadAllAds again once the answer is in. Returning
        // here also leaves the mediation listeners unsubscribed until that second call.
        loadsHeldForConsent_ = true;
        return;
    }
    loadsHeldForConsent_ = false;
    bool personalised = ads.Consent().AllowsPersonalisedAds();
    // All three networks are told the choice before the first request goes out, so that no ad is
    // requested under an earlier setting.
    ads.Primary().SetPersonalisedAds(personalised);
    ads.Second().SetPersonalisedAds(personalised);
    ads.Mediation().SetPersonalisedAds(personalised);
    RequestBannerLow();
    RequestBannerMedium();
    RequestLargeBanner();
    LoadPrimaryInterstitial();
    LoadSecondInterstital();
    LoadPrimaryRewardedVideo();
    LoadRewardedInterstitialAd();
    LoadSecondRewarded();
    LoadAppOpenAd();
    LoadMediationBanner();
    LoadMediationRewarded();
    LoadMediationInterstitial();
    AddMediationListerners();
}

void AdsManager::LoadScene()
{
    // With loadScene off the manager stays in the scene it started in, and the delayed call has no
    // effect.
    if (loadScene) {
        GetWorld().Scenes().LoadScene(scenes::kLoadingScreenIndex);
    }
}

void AdsManager::Update()
{
    {
        std::lock_guard lock(threadLock);
        // The app open ad waits for three things: showAd raised, the main menu reached, and none
        // shown yet by this path. The two requests are cleared before showing, and isShownAd then
        // keeps the path closed for as long as it stays set.
        if (showAd && canShow && !isShownAd) {
            showAd = false;
            canShow = false;
            ShowAppOpenAd();
            isShownAd = true;
        }
    }
    {
        std::lock_guard lock(threadLock1);
        // This runs after the check above, so reaching the menu in one frame lets the ad show in
        // the next frame at the earliest.
        if (GetWorld().Scenes().ActiveSceneIndex() == scenes::kMainMenuIndex) {
            canShow = true;
        }
    }
    // The flag is tested first, so the consent service is polled only while loads are actually
    // being held. LoadAllAds clears the flag, which makes this happen once per answer.
    if (loadsHeldForConsent_ && !Ads().Consent().Deciding()) {
        LoadAllAds();
    }
}

void AdsManager::RetryBanners()
{
    // Read once so that each slot is judged against the same moment, and unscaled so that a paused
    // or slowed game does not hold back the retries.
    double now = Time().UnscaledTime();
    for (BannerSlot slot : kBannerSlots) {
        // TakeDue both tests and claims the slot's retry, so one due entry leads to one request.
        // Slots that are not due are left for a later call.
        if (bannerRetries_.TakeDue(slot, now)) {
            switch (slot) {
            case BannerSlot::Low: RequestBannerLow(); break;
            case BannerSlot::Medium: RequestBannerMedium(); break;
            case BannerSlot::Large: RequestLargeBanner(); break;
            }
        }
    }
    // Retries that fall close together would otherwise need a timer each: when one due now has a
    // neighbour about to come due, this method is simply called again without delay.
    if (bannerRetries_.NearlyDue(now)) {
        InvokeRealtime(&AdsManager::RetryBanners, 0.0f);
    }
}

// ---- Show policies -------------------------------------------------------------------------------------------

void AdsManager::ShowInterstitial()
{
    // The cheap refusals come first: offline, or with ads bought off, nothing is shown and nothing
    // is loaded either.
    if (!Online() || AdsRemoved()) {
        return;
    }
    // Order of preference is mediation, primary, second, and the first one ready ends the call.
    // With only the second network ready, for example, the first two tests fail and its ad is
    // shown and the next one requested.
    if (Ads().Mediation().IsInterstitialReady()) {
        ShowMediationInterstitial();
        LoadMediationInterstitial();
        return;
    }
    if (interstitial != nullptr && interstitial->CanShow()) {
        primary_.ShowInterstitial();
        return;
    }
    if (isReadyInter) {
        second_.Show(secondInterId);
        LoadSecondInterstital();
        return;
    }
    // Reached when no network was ready. Nothing is shown for this call; the loads are for the
    // next one.
    LoadPrimaryInterstitial();
    LoadSecondInterstital();
    LoadMediationInterstitial();
}

void AdsManager::ShowRewarded(RewardAction action)
{
    // AdsRemoved is not asked here, unlike for interstitials: a player who has paid to remove ads
    // can still choose to watch one for a reward. Offline, the action is discarded without
    // running.
    if (!Online()) {
        return;
    }
    if (isMediationRewardedAvailable()) {
        ShowMediationRewarded(std::move(action));
        LoadMediationRewarded();
        return;
    }
    if (isPrimaryRewardedVideoAvailable() || adAvailable) {
        // The lambda tests availability again when it runs, because the ad seen above may be gone
        // by then. A rewarded interstitial is preferred to a rewarded video if both are ready. The
        // captured action is const inside the lambda, so it is copied into whichever show call is
        // made.
        primary_.Queue([action = std::move(action)](AdsManager& m) {
            if (m.adAvailable) {
                m.ShowRewardedInterstitialAd(action);
                m.LoadRewardedInterstitialAd();
            } else if (m.IsRewardedAvailable()) {
                m.showPrimaryRewardedVideo(action);
                m.LoadPrimaryRewardedVideo();
            }
        });
        return;
    }
    if (isReadyRewarded) {
        ShowSecondRewarded(std::move(action));
        LoadSecondRewarded();
        return;
    }
    // No network could take the action, so it is dropped here; the caller has to ask again after
    // the loads have finished.
    LoadPrimaryRewardedVideo();
    LoadSecondRewarded();
    LoadMediationRewarded();
}

bool AdsManager::IsRewardedAvailable() const
{
    return isMediationRewardedAvailable() || isReadyRewarded || isPrimaryRewardedVideoAvailable();
}

bool AdsManager::isPrimaryRewardedVideoAvailable() const
{
    // Holding an ad object is not enough: it may be one that cannot be shown, so the ad itself is
    // asked as well.
    return rewardedAd != nullptr && rewardedAd->CanShow();
}

bool AdsManager::isMediationRewardedAvailable() const
{
    return Ads().Mediation().IsRewardedVideoAvailable();
}

void AdsManager::ShowBanner()
{
    // At most one banner is put up, medium before low before mediation. The large banner is never
    // chosen here and has its own call with a position.
    if (mediumBannerAvailable) {
        ShowBannerMedium();
    } else if (lowBannerAvailable) {
        ShowBannerLow();
    } else if (isMediationBannerAvailable) {
        ShowMediationBanner();
    }
}

void AdsManager::HideBanner()
{
    // Every banner the manager may have put up goes: the one ShowBanner chose is not remembered, and a banner
    // left over the menu after a match covers its buttons.
    for (const std::shared_ptr<BannerView>* view : {&bannerViewMed, &bannerViewLow, &largeBannerView}) {
        if (*view != nullptr && (*view)->Visible()) {
            (*view)->Hide();
        }
    }
    // The mediation banner is not a BannerView, so it cannot join the loop and is asked about
    // through its network.
    if (Ads().Mediation().BannerShown()) {
        Ads().Mediation().HideBanner();
    }
}

// ---- Rewards ------------------------------------------------------------------------------------------------

void AdsManager::PayReward(RewardLedger::Source source, std::uint64_t show)
{
    // Source and show number together pick out the waiting action, so a reward from one network
    // cannot be paid against a show of another.
    successCallBack.Pay(source, show, GetWorld());
}

// ---- Primary network formats ---------------------------------------------------------------------------------

void AdsManager::RequestBannerLow()
{
    // The slot calls from here on are thin entry points: primary_ does the work, and the slot or
    // format passed is what tells them apart.
    primary_.RequestBanner(BannerSlot::Low);
}
void AdsManager::RequestBannerMedium()
{
    primary_.RequestBanner(BannerSlot::Medium);
}
void AdsManager::RequestLargeBanner()
{
    primary_.RequestBanner(BannerSlot::Large);
}
void AdsManager::ListenToBannerLowAdEvents()
{
    primary_.ListenToBanner(BannerSlot::Low);
}
void AdsManager::ListenToBannerMediumAdEvents()
{
    primary_.ListenToBanner(BannerSlot::Medium);
}
void AdsManager::ListenToLargeBannerAdEvents()
{
    primary_.ListenToBanner(BannerSlot::Large);
}
void AdsManager::ShowBannerLow()
{
    primary_.ShowBanner(BannerSlot::Low);
}
void AdsManager::ShowBannerMedium()
{
    primary_.ShowBanner(BannerSlot::Medium);
}
void AdsManager::HideBannerLow()
{
    primary_.HideBanner(BannerSlot::Low);
}
void AdsManager::HideBannerMedium()
{
    primary_.HideBanner(BannerSlot::Medium);
}
void AdsManager::HideLargeBanner()
{
    primary_.HideBanner(BannerSlot::Large);
}
void AdsManager::ShowLargeBanner(AdPosition position)
{
    primary_.ShowLargeBanner(position);
}

void AdsManager::LoadPrimaryInterstitial()
{
    primary_.Load(FullScreenFormat::Interstitial);
}
void AdsManager::LoadPrimaryRewardedVideo()
{
    primary_.Load(FullScreenFormat::Rewarded);
}
void AdsManager::LoadRewardedInterstitialAd()
{
    primary_.Load(FullScreenFormat::RewardedInterstitial);
}
void AdsManager::LoadAppOpenAd()
{
    primary_.Load(FullScreenFormat::AppOpen);
}

void AdsManager::RegisterInterstitalEventHandlers(const std::shared_ptr<FullScreenAd>& ad)
{
    primary_.RegisterEvents(ad, "Interstitial ad", false);
}

void AdsManager::RegisterRewardedEventHandlers(const std::shared_ptr<FullScreenAd>& ad)
{
    primary_.RegisterEvents(ad, "Rewarded ad", false);
}

void AdsManager::RegisterRewardedInterEventHandlers(const std::shared_ptr<FullScreenAd>& ad)
{
    primary_.RegisterEvents(ad, "Rewarded interstitial ad", false);
}

void AdsManager::RegisterAppOpenEventHandlers(const std::shared_ptr<FullScreenAd>& ad)
{
    primary_.RegisterEvents(ad, "App open ad", true);
}

void AdsManager::showPrimaryRewardedVideo(RewardAction action)
{
    // Ownership of the action passes on to primary_ here; this method keeps no copy.
    primary_.ShowRewardedVideo(std::move(action));
}
void AdsManager::ShowRewardedInterstitialAd(RewardAction action)
{
    primary_.ShowRewardedInterstitial(std::move(action));
}
void AdsManager::ShowAppOpenAd()
{
    primary_.ShowAppOpen();
}

void AdsManager::OnAppStateChanged(AppState state)
{
    // Only a return to the foreground matters. This path does not go through Update's flags, so it
    // tries on each return, not just once.
    if (state == AppState::Foreground) {
        GetLog().Info("Here");
        ShowAppOpenAd();
    }
}

void AdsManager::LowerFullScreenMarker()
{
    primary_.LowerFullScreenMarker();
}

// ---- Second network ------------------------------------------------------------------------------------------

void AdsManager::LoadSecondInterstital()
{
    second_.Load(secondInterId);
}
void AdsManager::LoadSecondRewarded()
{
    second_.Load(secondRewardedId);
}

void AdsManager::ShowSecondRewarded(RewardAction action)
{
    // Without a ready ad the action is discarded, not kept for the load that may follow.
    // ShowRewarded tests the same flag before calling.
    if (!isReadyRewarded) {
        return;
    }
    second_.ShowRewarded(secondRewardedId, std::move(action));
}

void AdsManager::ShowSecondInterstitalDefault()
{
    GetLog().Info("Showing Ad: " + secondInterId);
    // If nothing is ready this only requests an ad, and the caller sees none this time.
    if (isReadyInter) {
        second_.Show(secondInterId);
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

void AdsManager::OnSecondAdLoaded(const std::string& placement)
{
    // The two placements are tested separately, not as alternatives, so if both were configured
    // with the same id both flags would be raised. The show policies read these flags instead of
    // asking the network.
    if (placement == secondInterId) {
        isReadyInter = true;
    }
    if (placement == secondRewardedId) {
        isReadyRewarded = true;
    }
}

void AdsManager::OnSecondAdFailedToLoad(const std::string& placement, SecondErrorKind /*kind*/,
                                        const std::string& /*message*/)
{
    // A failed load withdraws the ready state, so the show policies pass over this network and
    // reach their load requests.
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
    // The show will not complete, so its action is removed; otherwise it would stay filed under a
    // number that nothing pays.
    successCallBack.Drop(RewardLedger::Source::Second, show);
}

void AdsManager::OnSecondShowStart(const std::string& /*placement*/) {}

void AdsManager::OnSecondShowClick(const std::string& /*placement*/) {}

void AdsManager::OnSecondShowComplete(const std::string& placement, SecondShowCompletionState state, std::uint64_t show)
{
    // An interstitial is used up whether it was skipped or watched to the end, as no reward hangs
    // on it.
    if (placement == secondInterId &&
        (state == SecondShowCompletionState::Skipped || state == SecondShowCompletionState::Completed)) {
        isReadyInter = false;
    }
    // A reward needs a full viewing. Completed on show 7 pays the action filed under Second and 7,
    // while Skipped goes straight to the drop below.
    if (placement == secondRewardedId && state == SecondShowCompletionState::Completed) {
        PayReward(RewardLedger::Source::Second, show);
        LoadSecondRewarded();
        isReadyRewarded = false;
    }
    // A show that ended without its reward takes its action with it.
    successCallBack.Drop(RewardLedger::Source::Second, show);
}

// ---- Mediation network ---------------------------------------------------------------------------------------

void AdsManager::LoadMediationBanner()
{
    // Loading is followed at once by hiding, so that the banner is fetched in the background and
    // appears only when ShowMediationBanner displays it.
    Ads().Mediation().LoadBanner(AdSize::Banner(), mediationBannerPosition);
    Ads().Mediation().HideBanner();
}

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
    // This goes through the helper, not straight to the network like the calls around it, because
    // a reward action travels with the show.
    mediation_.ShowRewarded(std::move(action));
}
void AdsManager::AddMediationListerners()
{
    mediation_.Subscribe();
}

void AdsManager::RewardedVideoOnAdOpenedEvent(const MediationEventArgs& /*args*/) {}

void AdsManager::RewardedVideoOnAdClosedEvent(const MediationEventArgs& args)
{
    // Closing ends the claim on a reward: an action still waiting under this show number is let
    // go.
    successCallBack.Drop(RewardLedger::Source::Mediation, args.showId);
}

// No flag is kept for these two events, since isMediationRewardedAvailable asks the network
// directly each time.
void AdsManager::RewardedVideoOnAdAvailable(const MediationEventArgs& /*args*/) {}
void AdsManager::RewardedVideoOnAdUnavailable(const MediationEventArgs& /*args*/) {}

void AdsManager::RewardedVideoOnAdShowFailedEvent(const MediationEventArgs& args)
{
    // A show that failed to open earns nothing, so its action goes the same way as for a closed
    // one.
    successCallBack.Drop(RewardLedger::Source::Mediation, args.showId);
}

void AdsManager::RewardedVideoOnAdRewardedEvent(const MediationEventArgs& args)
{
    PayReward(RewardLedger::Source::Mediation, args.showId);
}

void AdsManager::RewardedVideoOnAdClickedEvent(const MediationEventArgs& /*args*/) {}

void AdsManager::BannerOnAdLoadedEvent(const MediationEventArgs& /*args*/)
{
    // Unlike rewarded videos and interstitials, the banner's readiness is remembered from events;
    // ShowBanner reads this flag as its last choice.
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
// The interstitial events need no handling for readiness: ShowInterstitial asks the network itself
// and requests the next ad right after showing one.
void AdsManager::InterstitialOnAdReadyEvent(const MediationEventArgs& /*args*/) {}
void AdsManager::InterstitialOnAdLoadFailed(const MediationEventArgs& /*args*/) {}
void AdsManager::InterstitialOnAdOpenedEvent(const MediationEventArgs& /*args*/) {}
void AdsManager::InterstitialOnAdClickedEvent(const MediationEventArgs& /*args*/) {}
void AdsManager::InterstitialOnAdShowSucceededEvent(const MediationEventArgs& /*args*/) {}
void AdsManager::InterstitialOnAdShowFailedEvent(const MediationEventArgs& /*args*/) {}
void AdsManager::InterstitialOnAdClosedEvent(const MediationEventArgs& /*args*/) {}

} // namespace dz
