/*
 * Shows the mediation network's rewarded videos and brings the network's events to the manager.
 * The number the network gives a show is the key under which its reward action waits in the
 * ledger. Events travel the other way, each crossing to the main thread through a hop before a
 * manager handler sees it.
 */
#include "ads/MediationNetworkAdapter.hpp"

#include "ads/AdsManager.hpp"
#include "platform/ads/AdRuntime.hpp"
#include "platform/ads/MediationNetwork.hpp"

namespace dz {

void MediationNetworkAdapter::ShowRewarded(RewardLedger::Action action)
{
    // The number exists only once the network has been asked to show, so the action can be held
    // only after this call.
    std::uint64_t show = m_.Ads().Mediation().ShowRewardedVideo();
    m_.successCallBack.Hold(RewardLedger::Source::Mediation, show, std::move(action));
}

void MediationNetworkAdapter::Subscribe()
{
    MediationNetwork& network = m_.Ads().Mediation();
    AdsManagerHop hop = m_.Hop();
    using Handler = void (AdsManager::*)(const MediationEventArgs&);
    // Binds one event to one handler. The hop is copied into the callback, which so carries a Ref
    // to the manager instead of a bare pointer; args is copied because the network's reference
    // need not outlive the callback.
    auto subscribe = [&](MediationEvent event, Handler handler) {
        network.Subscribe(event, [hop, handler](const MediationEventArgs& args) {
            hop([handler, args](AdsManager& m) { (m.*handler)(args); });
        });
    };
    using E = MediationEvent;
    // The handlers share one signature, so a wrongly matched event and handler would still
    // compile.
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

} // namespace dz
