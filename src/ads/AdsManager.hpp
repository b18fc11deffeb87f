#pragma once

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
class MainThreadQueue;
class World;

// The one component through which the game asks for ads: interstitials, rewarded ads with their reward, banners
// and the large banner, over the primary, second and mediation networks; also the app-open ad at launch and on
// return to the foreground. Lives on an object kept across scene loads, reached through Instance; every caller
// skips its call while Instance is empty. A second manager that wakes while one is registered stands down.
//
// Threads: network notifications may come on network threads; every handler here only hands its work to the
// main thread, where it runs at the frame's ad delivery point (AdRuntime). Game state, reward actions included,
// is touched on the main thread only.
class AdsManager : public Component {
  public:
    // Runs when the show it was given to reports the reward, with the World the manager lives in.
    using RewardAction = std::function<void(World&)>;
    // Whose show a held reward action belongs to.
    enum class RewardSource { Primary, Second, Mediation };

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
    // Raised while the manager shows a primary full-screen ad, lowered one second after it closed. Nothing
    // reads it: the foreground handler does not tell the game's own ads from the player leaving.
    bool fullScreenAdMarker = true;

    // Each rewarded show holds its own action until that show reports its reward (the action runs) or ends
    // without one (the action is dropped).
    struct HeldReward {
        RewardSource source;
        std::uint64_t show;
        RewardAction action;
    };
    std::vector<HeldReward> successCallBack;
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
    void RegisterInterstitalEventHandlers(std::shared_ptr<FullScreenAd> ad);
    void RegisterRewardedEventHandlers(std::shared_ptr<FullScreenAd> ad);
    void RegisterRewardedInterEventHandlers(std::shared_ptr<FullScreenAd> ad);
    void RegisterAppOpenEventHandlers(std::shared_ptr<FullScreenAd> ad);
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

    // Banner retries after a failed load wait this long, doubling up to the cap, and start again from the first
    // delay after a load succeeds (seconds of unscaled time).
    static constexpr double kBannerRetryFirst = 1.0;
    static constexpr double kBannerRetryCap = 64.0;
    bool StandingDown() const { return standingDown_; }

  public:
    // The way back to this manager on the main thread, made on the main thread and carried by network
    // callbacks: called on a network thread it only posts; the manager is looked up on the main thread and a
    // destroyed one is skipped.
    struct MainHop {
        Ref<AdsManager> self;
        MainThreadQueue* queue = nullptr;
        void operator()(std::function<void(AdsManager&)> fn) const;
    };

  private:
    enum class BannerSlot { Low, Medium, Large };
    struct BannerRetry {
        double delay = kBannerRetryFirst;
        double due = -1.0;
    };

    AdRuntime& Ads() const;
    bool AdsRemoved() const;
    bool Online() const;
    MainHop Hop();
    // Places fn on the primary network's main-thread queue: it runs on this manager during a later frame.
    void QueueOnPrimary(std::function<void(AdsManager&)> fn);

    std::shared_ptr<BannerView>& BannerField(BannerSlot slot);
    void RequestBanner(BannerSlot slot);
    void ListenToBanner(BannerSlot slot);
    void OnBannerLoaded(BannerSlot slot, const std::shared_ptr<BannerView>& view);
    void OnBannerFailed(BannerSlot slot, const std::shared_ptr<BannerView>& view, const AdError& error);
    void ShowBannerView(BannerSlot slot);
    void HideBannerView(BannerSlot slot);

    using LoadedAdField = std::shared_ptr<FullScreenAd> AdsManager::*;
    void LoadFullScreen(FullScreenFormat format, LoadedAdField field, const std::string& unit);
    void OnFullScreenLoaded(FullScreenFormat format, LoadedAdField field, std::shared_ptr<FullScreenAd> ad,
                            std::optional<AdError> error);
    void RegisterFullScreenEvents(const std::shared_ptr<FullScreenAd>& ad, const char* prefix, bool reloadOnEnd);
    void RefreshAdAvailable();
    void RaiseFullScreenMarker();
    void LowerFullScreenMarker();
    void OnFullScreenEnded();

    std::uint64_t HoldReward(RewardSource source, std::uint64_t show, RewardAction action);
    void PayReward(RewardSource source, std::uint64_t show);
    void DropReward(RewardSource source, std::uint64_t show);

    std::shared_ptr<SecondInitListener> SecondInitHandler();
    std::shared_ptr<SecondLoadListener> SecondLoadHandler();
    std::shared_ptr<SecondShowListener> SecondShowHandler(std::uint64_t show);

    BannerRetry bannerRetries_[3];

    // LoadAllAds came while the consent step was still going on: it runs once the step ends.
    bool loadsHeldForConsent_ = false;
    std::uint64_t nextShow_ = 1;
    int openFullScreenAds_ = 0;
    bool standingDown_ = false;
};

} // namespace dz
