#include "ads/AdsManager.hpp"

#include "shared/PrefKeys.hpp"
#include "platform/ads/AdRuntime.hpp"
#include "platform/ads/ConsentService.hpp"
#include "platform/ads/MediationNetwork.hpp"
#include "platform/ads/PrimaryAdNetwork.hpp"
#include "platform/ads/SecondAdNetwork.hpp"
#include "platform/core/World.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/web/Reachability.hpp"

#include <algorithm>

namespace dz {

void AdsManager::MainHop::operator()(std::function<void(AdsManager&)> fn) const
{
    queue->RunOrPost([self = self, fn = std::move(fn)] {
        if (AdsManager* manager = self.Get()) {
            fn(*manager);
        }
    });
}

AdsManager::MainHop AdsManager::Hop()
{
    return MainHop{Ref<AdsManager>(this), &Ads().MainThread()};
}

void AdsManager::QueueOnPrimary(std::function<void(AdsManager&)> fn)
{
    Ads().Primary().PostToMainThread([self = Ref<AdsManager>(this), fn = std::move(fn)] {
        if (AdsManager* manager = self.Get()) {
            fn(*manager);
        }
    });
}

AdRuntime& AdsManager::Ads() const
{
    return AdRuntime::Of(GetWorld());
}

bool AdsManager::AdsRemoved() const
{
    return Prefs().GetString(keys::kRemoveAds) == "true";
}

bool AdsManager::Online() const
{
    return Reachability::Of(GetWorld()).InternetReachable();
}

void AdsManager::Awake()
{
    Ref<AdsManager>& instance = Instance(GetWorld());
    if (AdsManager* registered = instance.Get(); registered != nullptr && registered != this) {
        // The scene was started with a manager already running: this one never starts the networks a second time.
        standingDown_ = true;
        SetEnabled(false);
        return;
    }
    instance = this;
    GetWorld().DontDestroyOnLoad(gameObject());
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
    MainHop hop = Hop();
    ads.Primary().SubscribeAppStateChanged(
        [hop](AppState state) { hop([state](AdsManager& m) { m.OnAppStateChanged(state); }); });
    ads.Second().Initialize(secondGameId, isTestMode, SecondInitHandler());
    Invoke(&AdsManager::LoadAllAds, 2.0f);
    Invoke(&AdsManager::LoadScene, 6.0f);
}

void AdsManager::LoadAllAds()
{
    AdRuntime& ads = Ads();
    // Nothing is asked of the networks while the player is still being asked for consent; the loads follow
    // the answer, and a refusal leaves only non-personalised ads.
    if (ads.Consent().Deciding()) {
        loadsHeldForConsent_ = true;
        return;
    }
    loadsHeldForConsent_ = false;
    bool personalised = ads.Consent().AllowsPersonalisedAds();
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
    if (loadScene) {
        GetWorld().Scenes().LoadScene(scenes::kLoadingScreenIndex);
    }
}

void AdsManager::Update()
{
    {
        std::lock_guard lock(threadLock);
        if (showAd && canShow && !isShownAd) {
            showAd = false;
            canShow = false;
            ShowAppOpenAd();
            isShownAd = true;
        }
    }
    {
        std::lock_guard lock(threadLock1);
        if (GetWorld().Scenes().ActiveSceneIndex() == scenes::kMainMenuIndex) {
            canShow = true;
        }
    }
    if (loadsHeldForConsent_ && !Ads().Consent().Deciding()) {
        LoadAllAds();
    }
    double now = Time().UnscaledTime();
    for (BannerSlot slot : {BannerSlot::Low, BannerSlot::Medium, BannerSlot::Large}) {
        BannerRetry& retry = bannerRetries_[static_cast<int>(slot)];
        if (retry.due >= 0.0 && now >= retry.due) {
            retry.due = -1.0;
            switch (slot) {
            case BannerSlot::Low: RequestBannerLow(); break;
            case BannerSlot::Medium: RequestBannerMedium(); break;
            case BannerSlot::Large: RequestLargeBanner(); break;
            }
        }
    }
}

// ---- Show policies -------------------------------------------------------------------------------------------

void AdsManager::ShowInterstitial()
{
    if (!Online() || AdsRemoved()) {
        return;
    }
    if (Ads().Mediation().IsInterstitialReady()) {
        ShowMediationInterstitial();
        LoadMediationInterstitial();
        return;
    }
    if (interstitial != nullptr && interstitial->CanShow()) {
        QueueOnPrimary([](AdsManager& m) {
            if (m.interstitial != nullptr && m.interstitial->CanShow()) {
                m.RaiseFullScreenMarker();
                m.interstitial->Show();
            }
            m.LoadPrimaryInterstitial();
        });
        return;
    }
    if (isReadyInter) {
        Ads().Second().Show(secondInterId, SecondShowHandler(0));
        LoadSecondInterstital();
        return;
    }
    LoadPrimaryInterstitial();
    LoadSecondInterstital();
    LoadMediationInterstitial();
}

void AdsManager::ShowRewarded(RewardAction action)
{
    if (!Online()) {
        return;
    }
    if (isMediationRewardedAvailable()) {
        ShowMediationRewarded(std::move(action));
        LoadMediationRewarded();
        return;
    }
    if (isPrimaryRewardedVideoAvailable() || adAvailable) {
        QueueOnPrimary([action = std::move(action)](AdsManager& m) {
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
    return rewardedAd != nullptr && rewardedAd->CanShow();
}

bool AdsManager::isMediationRewardedAvailable() const
{
    return Ads().Mediation().IsRewardedVideoAvailable();
}

void AdsManager::ShowBanner()
{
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
    if (Ads().Mediation().BannerShown()) {
        Ads().Mediation().HideBanner();
    }
}

// ---- Reward actions ------------------------------------------------------------------------------------------

std::uint64_t AdsManager::HoldReward(RewardSource source, std::uint64_t show, RewardAction action)
{
    if (action) {
        successCallBack.push_back(HeldReward{source, show, std::move(action)});
    }
    return show;
}

void AdsManager::PayReward(RewardSource source, std::uint64_t show)
{
    auto held = std::find_if(successCallBack.begin(), successCallBack.end(),
                             [&](const HeldReward& r) { return r.source == source && r.show == show; });
    if (held == successCallBack.end()) {
        return;
    }
    RewardAction action = std::move(held->action);
    successCallBack.erase(held);
    // The action may show another ad, or destroy this manager's scene objects; it runs last.
    action(GetWorld());
}

void AdsManager::DropReward(RewardSource source, std::uint64_t show)
{
    std::erase_if(successCallBack, [&](const HeldReward& r) { return r.source == source && r.show == show; });
}

} // namespace dz
