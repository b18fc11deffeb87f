// The primary network's formats: three banners and four full-screen formats, their log lines and reloads.
#include "ads/AdsManager.hpp"

#include "platform/ads/AdRuntime.hpp"
#include "platform/ads/BannerView.hpp"
#include "platform/ads/PrimaryAdNetwork.hpp"
#include "platform/core/World.hpp"

#include <algorithm>

namespace dz {

namespace {

// Runs one ad network's banners and full-screen ads for the manager. Public calls mostly queue a
// function that receives the manager, and network events come back through a MainHop, so both ends
// work on the manager's own fields. A banner is created, loaded, hidden and then given its events;
// a failed load sets a growing retry pause. A full-screen ad is destroyed, requested, stored and
// given its events in that order. Rewards are held under the ad's id before the show, then paid or
// dropped by later events. A counter of open ads decides when the full-screen marker falls.
struct FullScreenTexts {
    const char* loading;
    const char* loaded;
    const char* failed;
    const char* prefix;
};

FullScreenTexts TextsOf(FullScreenFormat format)
{
    switch (format) {
    case FullScreenFormat::Interstitial:
        return {"Loading the interstitial ad.", "Interstitial ad loaded with response : ",
                "interstitial ad failed to load an ad with error : ", "Interstitial ad"};
    case FullScreenFormat::Rewarded:
        return {"Loading the rewarded ad.", "Rewarded ad loaded with response : ",
                "Rewarded ad failed to load an ad with error : ", "Rewarded ad"};
    case FullScreenFormat::RewardedInterstitial:
        return {"Loading the rewarded interstitial ad.", "Rewarded interstitial ad loaded with response : ",
                "rewarded interstitial ad failed to load an ad with error : ", "Rewarded interstitial ad"};
    case FullScreenFormat::AppOpen:
        return {"Loading the app open ad.", "App open ad loaded with response : ",
                "app open ad failed to load an ad with error : ", "App open ad"};
    }
    // Reached when the value matches no case. The texts are empty strings rather than null because
    // callers build std::string from them, which must not be given a null pointer.
    return {"", "", "", ""};
}

// The amount is printed as it arrives in micros, with no scaling: a valueMicros of 2500 in USD
// with the prefix "Rewarded ad" gives "Rewarded ad paid 2500 USD."
std::string PaidText(const char* prefix, const AdValue& value)
{
    return std::string(prefix) + " paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".";
}

} // namespace

// ---- Banners -------------------------------------------------------------------------------------------------

std::shared_ptr<BannerView>& AdsManager::BannerField(BannerSlot slot)
{
    switch (slot) {
    case BannerSlot::Low: return bannerViewLow;
    case BannerSlot::Medium: return bannerViewMed;
    case BannerSlot::Large: return largeBannerView;
    }
    return bannerViewLow;
}

void AdsManager::RequestBannerLow()
{
    QueueOnPrimary([](AdsManager& m) { m.RequestBanner(BannerSlot::Low); });
}

void AdsManager::RequestBannerMedium()
{
    QueueOnPrimary([](AdsManager& m) { m.RequestBanner(BannerSlot::Medium); });
}

void AdsManager::RequestLargeBanner()
{
    QueueOnPrimary([](AdsManager& m) { m.RequestBanner(BannerSlot::Large); });
}

// Shared body of the three request calls. On return the slot holds a new view that is loading,
// with its hiding and its event registration queued behind it.
void AdsManager::RequestBanner(BannerSlot slot)
{
    // Tested before the old view is touched, so this call neither destroys nor creates a banner
    // once ads are removed.
    if (AdsRemoved()) {
        return;
    }
    std::shared_ptr<BannerView>& field = BannerField(slot);
    if (field != nullptr) {
        // The replaced view would otherwise live on unseen, its events still setting the flag and, on failure,
        // asking for more banners.
        field->Destroy();
    }
    PrimaryAdNetwork& network = Ads().Primary();
    switch (slot) {
    case BannerSlot::Low: field = network.CreateBannerView(bannerIdLow, AdSize::Banner(), AdPosition::Bottom); break;
    case BannerSlot::Medium: field = network.CreateBannerView(bannerIdMedium, AdSize::Banner(), bannerPosition); break;
    case BannerSlot::Large:
        field = network.CreateBannerView(largeBannerId, AdSize::MediumRectangle(), largeBannerPosition);
        break;
    }
    GetLog().Info("Loading banner ad.");
    field->LoadAd();
    switch (slot) {
    case BannerSlot::Low:
        // A new banner starts out hidden and appears when its Show call is made. The hide is
        // queued ahead of the listener registration, and both look the slot up again when they
        // run.
        HideBannerLow();
        QueueOnPrimary([](AdsManager& m) { m.ListenToBannerLowAdEvents(); });
        break;
    case BannerSlot::Medium:
        HideBannerMedium();
        QueueOnPrimary([](AdsManager& m) { m.ListenToBannerMediumAdEvents(); });
        break;
    case BannerSlot::Large:
        HideLargeBanner();
        QueueOnPrimary([](AdsManager& m) { m.ListenToLargeBannerAdEvents(); });
        break;
    }
}

void AdsManager::ListenToBannerLowAdEvents() { ListenToBanner(BannerSlot::Low); }
void AdsManager::ListenToBannerMediumAdEvents() { ListenToBanner(BannerSlot::Medium); }
void AdsManager::ListenToLargeBannerAdEvents() { ListenToBanner(BannerSlot::Large); }

void AdsManager::ListenToBanner(BannerSlot slot)
{
    // A copy of the pointer rather than a reference to the field, so the view stays alive until
    // SetEvents has returned.
    std::shared_ptr<BannerView> view = BannerField(slot);
    if (view == nullptr) {
        return;
    }
    MainHop hop = Hop();
    // The view stores these events, so a strong pointer inside them would make the view own itself
    // and never be freed. The weak pointer is locked when the hopped function runs; if the view is
    // gone by then, the handler receives null and ignores the event.
    std::weak_ptr<BannerView> weak = view;
    BannerView::Events events;
    events.loaded = [hop, slot, weak] {
        hop([slot, weak](AdsManager& m) { m.OnBannerLoaded(slot, weak.lock()); });
    };
    events.loadFailed = [hop, slot, weak](const AdError& error) {
        hop([slot, weak, error](AdsManager& m) { m.OnBannerFailed(slot, weak.lock(), error); });
    };
    // This event and the four below only write log lines, so they carry no view and are not
    // checked against the slot's current one.
    events.paid = [hop](const AdValue& value) {
        hop([value](AdsManager& m) { m.GetLog().Info(PaidText("Banner view", value)); });
    };
    events.impression = [hop] {
        hop([](AdsManager& m) { m.GetLog().Info("Banner view recorded an impression."); });
    };
    events.clicked = [hop] { hop([](AdsManager& m) { m.GetLog().Info("Banner view was clicked."); }); };
    events.fullScreenOpened = [hop] {
        hop([](AdsManager& m) { m.GetLog().Info("Banner view full screen content opened."); });
    };
    events.fullScreenClosed = [hop] {
        hop([](AdsManager& m) { m.GetLog().Info("Banner view full screen content closed."); });
    };
    view->SetEvents(std::move(events));
}

void AdsManager::OnBannerLoaded(BannerSlot slot, const std::shared_ptr<BannerView>& view)
{
    // A view replaced since it raised the event no longer speaks for its format.
    if (view == nullptr || view != BannerField(slot)) {
        return;
    }
    GetLog().Info("Banner view loaded an ad with response : " + view->ResponseDescription());
    // The Low and Medium slots have an availability flag; a loaded Large banner sets none.
    if (slot == BannerSlot::Low) {
        lowBannerAvailable = true;
    } else if (slot == BannerSlot::Medium) {
        mediumBannerAvailable = true;
    }
    // A success ends the run of failures, so the next failure starts again from the first pause
    // instead of the grown one. The slot's numeric value is the index into bannerRetries_, so the
    // enum and the array must stay in step.
    bannerRetries_[static_cast<int>(slot)].delay = kBannerRetryFirst;
}

void AdsManager::OnBannerFailed(BannerSlot slot, const std::shared_ptr<BannerView>& view, const AdError& error)
{
    // The same test as in OnBannerLoaded: a late failure of a replaced view must not clear the
    // flag or schedule a retry for its successor.
    if (view == nullptr || view != BannerField(slot)) {
        return;
    }
    GetLog().Error("Banner view failed to load an ad with error : " + error.Description());
    if (slot == BannerSlot::Low) {
        lowBannerAvailable = false;
    } else if (slot == BannerSlot::Medium) {
        mediumBannerAvailable = false;
    }
    // Asked again after a pause that grows, so that a network with nothing to give is not asked in a loop.
    BannerRetry& retry = bannerRetries_[static_cast<int>(slot)];
    // The due time uses the current delay, and only then is the delay doubled for next time. With
    // a delay of 10 and a cap of 60, successive failures wait 10, 20, 40, 60 and 60.
    retry.due = Time().UnscaledTime() + retry.delay;
    retry.delay = std::min(retry.delay * 2.0, kBannerRetryCap);
}

void AdsManager::ShowBannerView(BannerSlot slot)
{
    // The view is looked up when the queued function runs, not when Show is called, so a banner
    // replaced in between is the one shown. An empty slot is skipped.
    QueueOnPrimary([slot](AdsManager& m) {
        if (const std::shared_ptr<BannerView>& view = m.BannerField(slot)) {
            view->Show();
        }
    });
}

void AdsManager::HideBannerView(BannerSlot slot)
{
    QueueOnPrimary([slot](AdsManager& m) {
        if (const std::shared_ptr<BannerView>& view = m.BannerField(slot)) {
            view->Hide();
        }
    });
}

void AdsManager::ShowBannerLow() { ShowBannerView(BannerSlot::Low); }
void AdsManager::ShowBannerMedium() { ShowBannerView(BannerSlot::Medium); }
void AdsManager::HideBannerLow() { HideBannerView(BannerSlot::Low); }
void AdsManager::HideBannerMedium() { HideBannerView(BannerSlot::Medium); }
void AdsManager::HideLargeBanner() { HideBannerView(BannerSlot::Large); }

void AdsManager::ShowLargeBanner(AdPosition position)
{
    QueueOnPrimary([position](AdsManager& m) {
        if (m.largeBannerView != nullptr) {
            // The position is set before the view becomes visible, so it does not appear at its
            // old place first. largeBannerPosition is left alone, so the next view RequestBanner
            // creates starts from that value again.
            m.largeBannerView->SetPosition(position);
            m.largeBannerView->Show();
        }
    });
}

// ---- Full-screen formats -------------------------------------------------------------------------------------

void AdsManager::LoadPrimaryInterstitial()
{
    QueueOnPrimary([](AdsManager& m) {
        // The ad field is passed as a pointer to member, which lets LoadFullScreen serve all four
        // formats. The unit id is read from the manager when the queued function runs.
        m.LoadFullScreen(FullScreenFormat::Interstitial, &AdsManager::interstitial, m.interId);
    });
}

void AdsManager::LoadPrimaryRewardedVideo()
{
    QueueOnPrimary([](AdsManager& m) {
        m.LoadFullScreen(FullScreenFormat::Rewarded, &AdsManager::rewardedAd, m.rewardedId);
    });
}

void AdsManager::LoadRewardedInterstitialAd()
{
    QueueOnPrimary([](AdsManager& m) {
        m.LoadFullScreen(FullScreenFormat::RewardedInterstitial, &AdsManager::rewardedInterstitialAd,
                         m.rewardedInterId);
    });
}

void AdsManager::LoadAppOpenAd()
{
    QueueOnPrimary([](AdsManager& m) {
        m.LoadFullScreen(FullScreenFormat::AppOpen, &AdsManager::appOpenAd, m.appOpenId);
    });
}

// Gives up the held ad before asking for its successor, so the field is empty until
// OnFullScreenLoaded fills it. A caller must not start a reload while it still wants to show the
// old ad.
void AdsManager::LoadFullScreen(FullScreenFormat format, LoadedAdField field, const std::string& unit)
{
    std::shared_ptr<FullScreenAd>& held = this->*field;
    if (held != nullptr) {
        held->Destroy();
        held.reset();
    }
    // Needed because the ad just dropped may be the rewarded interstitial, in which case
    // adAvailable has to turn false for the length of the load.
    RefreshAdAvailable();
    GetLog().Info(TextsOf(format).loading);
    MainHop hop = Hop();
    // The callback carries the member pointer and not the local reference, so the field is
    // resolved against the manager that the hop supplies.
    Ads().Primary().Load(format, unit,
                         [hop, format, field](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                             hop([format, field, ad, error](AdsManager& m) {
                                 m.OnFullScreenLoaded(format, field, ad, error);
                             });
                         });
}

void AdsManager::OnFullScreenLoaded(FullScreenFormat format, LoadedAdField field, std::shared_ptr<FullScreenAd> ad,
                                    std::optional<AdError> error)
{
    FullScreenTexts texts = TextsOf(format);
    // Either a missing ad or a reported error counts as failure. With neither ad nor error the
    // line ends in "no ad". The field is not written and no new load is started from here.
    if (ad == nullptr || error) {
        GetLog().Error(std::string(texts.failed) + (error ? error->Description() : std::string("no ad")));
        return;
    }
    GetLog().Info(std::string(texts.loaded) + ad->ResponseDescription());
    // Stored before RefreshAdAvailable, which reads the field to decide whether a rewarded
    // interstitial can be shown.
    this->*field = ad;
    RefreshAdAvailable();
    if (format == FullScreenFormat::AppOpen) {
        // showAd is written under threadLock, and the inner scope releases the lock before the
        // handlers are queued.
        std::lock_guard lock(threadLock);
        showAd = true;
    }
    // The queued function holds the ad that was loaded, so the events go to that very ad even if
    // the field has changed by the time it runs.
    QueueOnPrimary([format, ad](AdsManager& m) {
        switch (format) {
        case FullScreenFormat::Interstitial: m.RegisterInterstitalEventHandlers(ad); break;
        case FullScreenFormat::Rewarded: m.RegisterRewardedEventHandlers(ad); break;
        case FullScreenFormat::RewardedInterstitial: m.RegisterRewardedInterEventHandlers(ad); break;
        case FullScreenFormat::AppOpen: m.RegisterAppOpenEventHandlers(ad); break;
        }
    });
}

void AdsManager::RegisterInterstitalEventHandlers(std::shared_ptr<FullScreenAd> ad)
{
    RegisterFullScreenEvents(ad, "Interstitial ad", false);
}

void AdsManager::RegisterRewardedEventHandlers(std::shared_ptr<FullScreenAd> ad)
{
    RegisterFullScreenEvents(ad, "Rewarded ad", false);
}

void AdsManager::RegisterRewardedInterEventHandlers(std::shared_ptr<FullScreenAd> ad)
{
    RegisterFullScreenEvents(ad, "Rewarded interstitial ad", false);
}

void AdsManager::RegisterAppOpenEventHandlers(std::shared_ptr<FullScreenAd> ad)
{
    // The true asks for a reload: an app open ad is requested again once it closes or fails to
    // open. The other three formats pass false.
    RegisterFullScreenEvents(ad, "App open ad", true);
}

// Builds one set of events for all four formats, differing in the log prefix and the reload. The
// prefix is copied into a std::string so that each closure owns its text.
void AdsManager::RegisterFullScreenEvents(const std::shared_ptr<FullScreenAd>& ad, const char* prefix,
                                          bool reloadOnEnd)
{
    if (ad == nullptr) {
        return;
    }
    MainHop hop = Hop();
    std::string p = prefix;
    // The ad's own number, not the ad: its events must not keep it alive.
    std::uint64_t show = ad->Id();
    FullScreenAd::Events events;
    events.paid = [hop, p](const AdValue& value) { hop([p, value](AdsManager& m) { m.GetLog().Info(PaidText(p.c_str(), value)); }); };
    events.impression = [hop, p] { hop([p](AdsManager& m) { m.GetLog().Info(p + " recorded an impression."); }); };
    events.clicked = [hop, p] { hop([p](AdsManager& m) { m.GetLog().Info(p + " was clicked."); }); };
    events.opened = [hop, p] { hop([p](AdsManager& m) { m.GetLog().Info(p + " full screen content opened."); }); };
    events.closed = [hop, p, show, reloadOnEnd] {
        hop([p, show, reloadOnEnd](AdsManager& m) {
            m.GetLog().Info(p + " full screen content closed.");
            // The number must match the one the show was held under, and both come from ad->Id().
            // Dropping it ends the claim of a show that closed without a reward.
            m.DropReward(RewardSource::Primary, show);
            m.OnFullScreenEnded();
            if (reloadOnEnd) {
                m.LoadAppOpenAd();
            }
        });
    };
    // A failed opening is cleaned up like a close, because the show call had already held the
    // action and raised the marker. Availability is worked out again as well, since the ad may no
    // longer be showable.
    events.failedToOpen = [hop, p, show, reloadOnEnd](const AdError& error) {
        hop([p, show, reloadOnEnd, error](AdsManager& m) {
            m.GetLog().Error(p + " failed to open full screen content with error : " + error.Description());
            m.DropReward(RewardSource::Primary, show);
            m.OnFullScreenEnded();
            m.RefreshAdAvailable();
            if (reloadOnEnd) {
                m.LoadAppOpenAd();
            }
        });
    };
    ad->SetEvents(std::move(events));
}

void AdsManager::showPrimaryRewardedVideo(RewardAction action)
{
    QueueOnPrimary([action = std::move(action)](AdsManager& m) {
        // Readiness is checked when the queued function runs. If no ad can be shown, the action is
        // discarded with the closure, and neither a held reward nor the marker is left behind.
        std::shared_ptr<FullScreenAd> ad = m.rewardedAd;
        if (ad == nullptr || !ad->CanShow()) {
            return;
        }
        // Held before Show, so the reward callback finds the action waiting. The lambda is not
        // mutable, which makes the captured action const, so it cannot be moved from here.
        std::uint64_t show = m.HoldReward(RewardSource::Primary, ad->Id(), action);
        m.RaiseFullScreenMarker();
        MainHop hop = m.Hop();
        ad->Show([hop, show](const AdReward&) {
            hop([show](AdsManager& manager) { manager.PayReward(RewardSource::Primary, show); });
        });
    });
}

// Works at once on the caller's thread, unlike showPrimaryRewardedVideo, which queues the same
// steps.
void AdsManager::ShowRewardedInterstitialAd(RewardAction action)
{
    std::shared_ptr<FullScreenAd> ad = rewardedInterstitialAd;
    // An action is held only for a show that happens; one that cannot happen has nothing to reward.
    if (ad != nullptr && ad->CanShow()) {
        std::uint64_t show = HoldReward(RewardSource::Primary, ad->Id(), std::move(action));
        RaiseFullScreenMarker();
        MainHop hop = Hop();
        ad->Show([hop, show](const AdReward&) {
            hop([show](AdsManager& m) { m.PayReward(RewardSource::Primary, show); });
        });
    }
    // Run on both paths, because showing the ad may have used it up and a refused show may mean
    // that adAvailable was out of date.
    RefreshAdAvailable();
}

void AdsManager::ShowAppOpenAd()
{
    QueueOnPrimary([](AdsManager& m) {
        if (m.appOpenAd != nullptr && m.appOpenAd->CanShow()) {
            m.GetLog().Info("Showing app open ad.");
            // Raised before Show; the ad's closed or failedToOpen event later lowers it through
            // OnFullScreenEnded.
            m.RaiseFullScreenMarker();
            m.appOpenAd->Show();
        } else {
            m.GetLog().Error("App open ad is not ready yet.");
        }
    });
}

// Returning to the foreground tries to show an app open ad. If none is ready, ShowAppOpenAd just
// logs an error. Other states are ignored.
void AdsManager::OnAppStateChanged(AppState state)
{
    if (state == AppState::Foreground) {
        GetLog().Info("Here");
        ShowAppOpenAd();
    }
}

// adAvailable speaks for the rewarded interstitial alone, whichever format's load or failure led
// here. It is a stored result, so it has to be refreshed after each step that may change that ad.
void AdsManager::RefreshAdAvailable()
{
    adAvailable = rewardedInterstitialAd != nullptr && rewardedInterstitialAd->CanShow();
}

void AdsManager::RaiseFullScreenMarker()
{
    fullScreenAdMarker = true;
    ++openFullScreenAds_;
}

// The lowering is delayed by 1.0 through Invoke, so the marker stays up for a moment after the ad
// has gone.
void AdsManager::OnFullScreenEnded()
{
    Invoke(&AdsManager::LowerFullScreenMarker, 1.0f);
}

// Counting covers shows that overlap the delay. If a second ad opens before the first one's
// lowering runs, the count goes from 2 to 1 and the marker stays up; the second lowering reaches 0
// and clears it. The clamp stops an extra end event from pushing the count below zero.
void AdsManager::LowerFullScreenMarker()
{
    openFullScreenAds_ = std::max(0, openFullScreenAds_ - 1);
    if (openFullScreenAds_ == 0) {
        fullScreenAdMarker = false;
    }
}

} // namespace dz
