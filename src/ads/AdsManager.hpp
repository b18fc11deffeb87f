#pragma once

#include "ads/AdsManagerHop.hpp"
#include "ads/BannerRetries.hpp"
#include "ads/MediationNetworkAdapter.hpp"
#include "ads/PrimaryNetworkAdapter.hpp"
#include "ads/RewardLedger.hpp"
#include "ads/SecondNetworkAdapter.hpp"
#include "platform/ads/AdTypes.hpp"
#include "platform/ads/FullScreenAd.hpp"
#include "platform/ads/MediationNetwork.hpp"
#include "platform/ads/SecondAdNetwork.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/PerWorld.hpp"
#include "platform/core/Ref.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace dz {

class AdRuntime;
class BannerView;
class World;

// The one component through which the game asks for ads: interstitials, rewarded ads with their reward, banners
// and the large banner, over the primary, second and mediation networks; also the app-open ad at launch and on
// return to the foreground. Lives on an object kept across scene loads, reached through Instance; every caller
// skips its call while Instance is empty. A second manager that wakes while one is registered stands down.
//
// Threads: network notifications may come on network threads; every handler here only hands its work to the
// main thread, where it runs at the frame's ad delivery point (AdRuntime). Game state, reward actions included,
// is touched on the main thread only.
//
// What follows is the design's face: its fields and operations. Behind it, one adapter per network does that
// network's work (PrimaryNetworkAdapter, SecondNetworkAdapter, MediationNetworkAdapter), successCallBack is the
// ledger of who gets which reward after which ad, and failed primary banners are asked for again from a delayed
// call on the unscaled clock (BannerRetries).
class AdsManager : public Component {
  public:
    // Runs when the show it was given to reports the reward, with the World the manager lives in.
    using RewardAction = RewardLedger::Action;

    static constexpr PerWorld<Ref<AdsManager>> Instance{};

    // Designer-set configuration.
    bool isTestMode = false;
    bool isChildDirected = false;
    bool loadScene = false;
    std::string bannerIdLow;
    std::string bannerIdMedium;
    std::string largeBannerId;
    std::string interId;
    std::string rewardedId;
    std::string rewardedInterId;
    std::string appOpenId;
    AdPosition bannerPosition = AdPosition::Bottom;
    AdPosition largeBannerPosition = AdPosition::BottomLeft;
    std::string secondGameId;
    std::string secondInterId;
    std::string secondRewardedId;
    std::string mediationAppKey;
    MediationBannerPosition mediationBannerPosition = MediationBannerPosition::Bottom;

    // Run-time state.
    std::shared_ptr<BannerView> bannerViewLow;
    std::shared_ptr<BannerView> bannerViewMed;
    std::shared_ptr<BannerView> largeBannerView;
    std::shared_ptr<FullScreenAd> interstitial;
    std::shared_ptr<FullScreenAd> rewardedAd;
    std::shared_ptr<FullScreenAd> rewardedInterstitialAd;
    std::shared_ptr<FullScreenAd> appOpenAd;
    bool lowBannerAvailable = false;
    bool mediumBannerAvailable = false;
    bool isMediationBannerAvailable = false;
    bool isReadyInter = false;
    bool isReadyRewarded = false;
    // A rewarded interstitial is held and can show.
    bool adAvailable = false;
    bool showAd = false;
    bool canShow = false;
    bool isShownAd = false;
    // Each rewarded show holds its own action until that show reports its reward (the action runs) or ends
    // without one (the action is dropped).
    RewardLedger successCallBack;
    std::mutex threadLock;
    std::mutex threadLock1;

    // The game's calls.
    void ShowInterstitial();
    void ShowRewarded(RewardAction action);
    bool IsRewardedAvailable() const;
    void ShowBanner();
    void HideBanner();
    void ShowLargeBanner(AdPosition position);
    void HideLargeBanner();
    void ShowBannerLow();
    void ShowBannerMedium();
    void HideBannerLow();
    void HideBannerMedium();
    void ShowAppOpenAd();
    bool IsAdAvailable() const { return appOpenAd != nullptr; }
    bool isRewardedInterAvailable() const { return adAvailable; }
    bool isPrimaryRewardedVideoAvailable() const;
    bool isSecondRewardedVideoAvailable() const { return isReadyRewarded; }
    bool isMediationRewardedAvailable() const;

    // Start-up.
    void InitializeSDKs();
    void LoadAllAds();
    void LoadScene();

    // Primary network formats.
    void RequestBannerLow();
    void RequestBannerMedium();
    void RequestLargeBanner();
    void ListenToBannerLowAdEvents();
    void ListenToBannerMediumAdEvents();
    void ListenToLargeBannerAdEvents();
    void LoadPrimaryInterstitial();
    void LoadPrimaryRewardedVideo();
    void LoadRewardedInterstitialAd();
    void LoadAppOpenAd();
    void showPrimaryRewardedVideo(RewardAction action);
    void ShowRewardedInterstitialAd(RewardAction action);
    void RegisterInterstitalEventHandlers(const std::shared_ptr<FullScreenAd>& ad);
    void RegisterRewardedEventHandlers(const std::shared_ptr<FullScreenAd>& ad);
    void RegisterRewardedInterEventHandlers(const std::shared_ptr<FullScreenAd>& ad);
    void RegisterAppOpenEventHandlers(const std::shared_ptr<FullScreenAd>& ad);
    void OnAppStateChanged(AppState state);

    // Second network.
    void LoadSecondInterstital();
    void LoadSecondRewarded();
    void ShowSecondRewarded(RewardAction action);
    void ShowSecondInterstitalDefault();
    void OnInitializationComplete();
    void OnInitializationFailed(SecondErrorKind kind, const std::string& message);
    void OnSecondAdLoaded(const std::string& placement);
    void OnSecondAdFailedToLoad(const std::string& placement, SecondErrorKind kind, const std::string& message);
    void OnSecondShowFailure(const std::string& placement, SecondErrorKind kind, const std::string& message,
                             std::uint64_t show = 0);
    void OnSecondShowStart(const std::string& placement);
    void OnSecondShowClick(const std::string& placement);
    void OnSecondShowComplete(const std::string& placement, SecondShowCompletionState state, std::uint64_t show = 0);

    // Mediation network.
    void LoadMediationBanner();
    void ShowMediationBanner();
    void HideMediationBanner();
    void LoadMediationInterstitial();
    void ShowMediationInterstitial();
    void LoadMediationRewarded();
    void ShowMediationRewarded(RewardAction action);
    void AddMediationListerners();
    void RewardedVideoOnAdOpenedEvent(const MediationEventArgs& args);
    void RewardedVideoOnAdClosedEvent(const MediationEventArgs& args);
    void RewardedVideoOnAdAvailable(const MediationEventArgs& args);
    void RewardedVideoOnAdUnavailable(const MediationEventArgs& args);
    void RewardedVideoOnAdShowFailedEvent(const MediationEventArgs& args);
    void RewardedVideoOnAdRewardedEvent(const MediationEventArgs& args);
    void RewardedVideoOnAdClickedEvent(const MediationEventArgs& args);
    void BannerOnAdLoadedEvent(const MediationEventArgs& args);
    void BannerOnAdLoadFailedEvent(const MediationEventArgs& args);
    void BannerOnAdClickedEvent(const MediationEventArgs& args);
    void BannerOnAdScreenPresentedEvent(const MediationEventArgs& args);
    void BannerOnAdScreenDismissedEvent(const MediationEventArgs& args);
    void BannerOnAdLeftApplicationEvent(const MediationEventArgs& args);
    void InterstitialOnAdReadyEvent(const MediationEventArgs& args);
    void InterstitialOnAdLoadFailed(const MediationEventArgs& args);
    void InterstitialOnAdOpenedEvent(const MediationEventArgs& args);
    void InterstitialOnAdClickedEvent(const MediationEventArgs& args);
    void InterstitialOnAdShowSucceededEvent(const MediationEventArgs& args);
    void InterstitialOnAdShowFailedEvent(const MediationEventArgs& args);
    void InterstitialOnAdClosedEvent(const MediationEventArgs& args);

    void Awake() override;
    void Start() override;
    void Update() override;

    bool StandingDown() const { return standingDown_; }

  private:
    friend class PrimaryNetworkAdapter;
    friend class SecondNetworkAdapter;
    friend class MediationNetworkAdapter;

    AdRuntime& Ads() const;
    bool AdsRemoved() const;
    bool Online() const;
    AdsManagerHop Hop();
    void PayReward(RewardLedger::Source source, std::uint64_t show);
    // Asks again for the banners whose pause after a failed load is over, in the order low, medium, large.
    void RetryBanners();
    void LowerFullScreenMarker();

    PrimaryNetworkAdapter primary_{*this};
    SecondNetworkAdapter second_{*this};
    MediationNetworkAdapter mediation_{*this};
    BannerRetries bannerRetries_;
    // LoadAllAds came while the consent step was still going on: it runs once the step ends.
    bool loadsHeldForConsent_ = false;
    bool standingDown_ = false;
};

} // namespace dz
