/*
 * Makes, loads and shows the primary network's banners and full-screen ads, and keeps the
 * manager's fields in step with them. Most requests are queued to the main thread and read the
 * fields only when they run. Load results come back through a hop: a loaded full-screen ad is
 * stored and then given its event handlers, while a failed banner books a delayed retry. A
 * rewarded show holds its action in the ledger until the reward callback pays it or an end event
 * drops it. Full-screen shows also raise a counted marker that is lowered a second after the ad
 * ends.
 */
#include "ads/PrimaryNetworkAdapter.hpp"

#include "ads/AdsManager.hpp"
#include "platform/ads/AdRuntime.hpp"
#include "platform/ads/BannerView.hpp"
#include "platform/ads/PrimaryAdNetwork.hpp"
#include "platform/core/World.hpp"

#include <algorithm>

namespace dz {

namespace {

// Log wording for one format. The loaded and failed texts end in a separator because the
// description is appended straight after them.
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
        return {"Loading the rewarded ad.",
                "Rewarded ad loaded with response : ", "Rewarded ad failed to load an ad with error : ", "Rewarded ad"};
    case FullScreenFormat::RewardedInterstitial:
        return {"Loading the rewarded interstitial ad.", "Rewarded interstitial ad loaded with response : ",
                "rewarded interstitial ad failed to load an ad with error : ", "Rewarded interstitial ad"};
    case FullScreenFormat::AppOpen:
        return {"Loading the app open ad.",
                "App open ad loaded with response : ", "app open ad failed to load an ad with error : ", "App open ad"};
    }
    // Reached only for a value outside the cases above. Empty strings, not null pointers, because
    // callers build a std::string from these.
    return {"", "", "", ""};
}

// The amount stays in micros: the prefix "Banner view" with 1500000 and USD gives "Banner view
// paid 1500000 USD."
std::string PaidText(const char* prefix, const AdValue& value)
{
    return std::string(prefix) + " paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".";
}

} // namespace

// Runs fn on the main thread through the network's own queue. The closure holds a Ref instead of
// this adapter, which is a part of the manager and dies with it; if the manager is gone by then,
// fn is skipped.
void PrimaryNetworkAdapter::Queue(std::function<void(AdsManager&)> fn)
{
    m_.Ads().Primary().PostToMainThread([self = Ref<AdsManager>(m_), fn = std::move(fn)] {
        if (AdsManager* manager = self.Get()) {
            fn(*manager);
        }
    });
}

// ---- Banners -------------------------------------------------------------------------------------------------

std::shared_ptr<BannerView>& PrimaryNetworkAdapter::BannerField(BannerSlot slot)
{
    // Returns the manager's own field by reference, so assigning through the result replaces the
    // view the manager holds.
    switch (slot) {
    case BannerSlot::Low: return m_.bannerViewLow;
    case BannerSlot::Medium: return m_.bannerViewMed;
    case BannerSlot::Large: return m_.largeBannerView;
    }
    return m_.bannerViewLow;
}

void PrimaryNetworkAdapter::RequestBanner(BannerSlot slot)
{
    Queue([slot](AdsManager& m) { m.primary_.MakeBanner(slot); });
}

void PrimaryNetworkAdapter::MakeBanner(BannerSlot slot)
{
    // Checked when the queued request runs, not when it was made, so a removal in between still
    // counts. A view already held is left as it is.
    if (m_.AdsRemoved()) {
        return;
    }
    std::shared_ptr<BannerView>& field = BannerField(slot);
    if (field != nullptr) {
        // The replaced view would otherwise live on unseen, its events still setting the flag and, on failure,
        // asking for more banners.
        field->Destroy();
    }
    PrimaryAdNetwork& network = m_.Ads().Primary();
    switch (slot) {
    // The low banner has a fixed place at the bottom; the other two take the positions set on the
    // manager.
    case BannerSlot::Low: field = network.CreateBannerView(m_.bannerIdLow, AdSize::Banner(), AdPosition::Bottom); break;
    case BannerSlot::Medium:
        field = network.CreateBannerView(m_.bannerIdMedium, AdSize::Banner(), m_.bannerPosition);
        break;
    case BannerSlot::Large:
        field = network.CreateBannerView(m_.largeBannerId, AdSize::MediumRectangle(), m_.largeBannerPosition);
        break;
    }
    m_.GetLog().Info("Loading banner ad.");
    field->LoadAd();
    // The hide call follows the load at once, so that loading a banner does not by itself put it
    // on screen. The listeners are attached from a queued call that looks the view up again in its
    // field.
    switch (slot) {
    case BannerSlot::Low:
        m_.HideBannerLow();
        Queue([](AdsManager& m) { m.ListenToBannerLowAdEvents(); });
        break;
    case BannerSlot::Medium:
        m_.HideBannerMedium();
        Queue([](AdsManager& m) { m.ListenToBannerMediumAdEvents(); });
        break;
    case BannerSlot::Large:
        m_.HideLargeBanner();
        Queue([](AdsManager& m) { m.ListenToLargeBannerAdEvents(); });
        break;
    }
}

void PrimaryNetworkAdapter::ListenToBanner(BannerSlot slot)
{
    std::shared_ptr<BannerView> view = BannerField(slot);
    if (view == nullptr) {
        return;
    }
    AdsManagerHop hop = m_.Hop();
    // The view keeps these callbacks, so a shared pointer in them would make it own itself. Once
    // the view is gone, lock gives null, which the two load handlers treat as out of date.
    std::weak_ptr<BannerView> weak = view;
    BannerView::Events events;
    events.loaded = [hop, slot, weak] {
        hop([slot, weak](AdsManager& m) { m.primary_.OnBannerLoaded(slot, weak.lock()); });
    };
    events.loadFailed = [hop, slot, weak](const AdError& error) {
        hop([slot, weak, error](AdsManager& m) { m.primary_.OnBannerFailed(slot, weak.lock(), error); });
    };
    events.paid = [hop](const AdValue& value) {
        hop([value](AdsManager& m) { m.GetLog().Info(PaidText("Banner view", value)); });
    };
    events.impression = [hop] { hop([](AdsManager& m) { m.GetLog().Info("Banner view recorded an impression."); }); };
    events.clicked = [hop] { hop([](AdsManager& m) { m.GetLog().Info("Banner view was clicked."); }); };
    events.fullScreenOpened = [hop] {
        hop([](AdsManager& m) { m.GetLog().Info("Banner view full screen content opened."); });
    };
    events.fullScreenClosed = [hop] {
        hop([](AdsManager& m) { m.GetLog().Info("Banner view full screen content closed."); });
    };
    view->SetEvents(std::move(events));
}

void PrimaryNetworkAdapter::OnBannerLoaded(BannerSlot slot, const std::shared_ptr<BannerView>& view)
{
    // A view replaced since it raised the event no longer speaks for its format.
    if (view == nullptr || view != BannerField(slot)) {
        return;
    }
    m_.GetLog().Info("Banner view loaded an ad with response : " + view->ResponseDescription());
    // The large banner has no availability flag; a successful load only resets its retry pause.
    if (slot == BannerSlot::Low) {
        m_.lowBannerAvailable = true;
    } else if (slot == BannerSlot::Medium) {
        m_.mediumBannerAvailable = true;
    }
    m_.bannerRetries_.Loaded(slot);
}

void PrimaryNetworkAdapter::OnBannerFailed(BannerSlot slot, const std::shared_ptr<BannerView>& view,
                                           const AdError& error)
{
    // A late failure from a replaced view must not clear the flag or book a retry on behalf of its
    // successor.
    if (view == nullptr || view != BannerField(slot)) {
        return;
    }
    m_.GetLog().Error("Banner view failed to load an ad with error : " + error.Description());
    if (slot == BannerSlot::Low) {
        m_.lowBannerAvailable = false;
    } else if (slot == BannerSlot::Medium) {
        m_.mediumBannerAvailable = false;
    }
    // Failed books the due time and returns the same pause for the timer, so both must run on
    // unscaled time. A first failure at 10.0 gives a pause of 1.0 and a due time of 11.0; a second
    // at 12.0 gives 2.0 and 14.0.
    double pause = m_.bannerRetries_.Failed(slot, m_.Time().UnscaledTime());
    m_.InvokeRealtime(&AdsManager::RetryBanners, static_cast<float>(pause));
}

void PrimaryNetworkAdapter::ShowBanner(BannerSlot slot)
{
    // The field is read when the call runs, so a view replaced after the request was made is not
    // the one shown. Without a view the request is dropped, not remembered.
    Queue([slot](AdsManager& m) {
        if (const std::shared_ptr<BannerView>& view = m.primary_.BannerField(slot)) {
            view->Show();
        }
    });
}

void PrimaryNetworkAdapter::HideBanner(BannerSlot slot)
{
    Queue([slot](AdsManager& m) {
        if (const std::shared_ptr<BannerView>& view = m.primary_.BannerField(slot)) {
            view->Hide();
        }
    });
}

void PrimaryNetworkAdapter::ShowLargeBanner(AdPosition position)
{
    Queue([position](AdsManager& m) {
        if (m.largeBannerView != nullptr) {
            // Moved before it is shown, so that it does not appear at its old place first. The
            // position is not stored in the manager: a view made later starts at
            // largeBannerPosition again.
            m.largeBannerView->SetPosition(position);
            m.largeBannerView->Show();
        }
    });
}

// ---- Full-screen formats -------------------------------------------------------------------------------------

std::shared_ptr<FullScreenAd>& PrimaryNetworkAdapter::AdField(FullScreenFormat format)
{
    switch (format) {
    case FullScreenFormat::Interstitial: return m_.interstitial;
    case FullScreenFormat::Rewarded: return m_.rewardedAd;
    case FullScreenFormat::RewardedInterstitial: return m_.rewardedInterstitialAd;
    case FullScreenFormat::AppOpen: return m_.appOpenAd;
    }
    return m_.interstitial;
}

const std::string& PrimaryNetworkAdapter::AdUnit(FullScreenFormat format) const
{
    switch (format) {
    case FullScreenFormat::Interstitial: return m_.interId;
    case FullScreenFormat::Rewarded: return m_.rewardedId;
    case FullScreenFormat::RewardedInterstitial: return m_.rewardedInterId;
    case FullScreenFormat::AppOpen: return m_.appOpenId;
    }
    return m_.interId;
}

void PrimaryNetworkAdapter::Load(FullScreenFormat format)
{
    Queue([format](AdsManager& m) { m.primary_.LoadNow(format); });
}

// Gives up the held ad before asking for a new one, so the format has nothing to show until
// OnLoaded stores the result.
void PrimaryNetworkAdapter::LoadNow(FullScreenFormat format)
{
    std::shared_ptr<FullScreenAd>& held = AdField(format);
    if (held != nullptr) {
        held->Destroy();
        held.reset();
    }
    // The flag mirrors the rewarded interstitial, which may just have been let go.
    RefreshAdAvailable();
    m_.GetLog().Info(TextsOf(format).loading);
    AdsManagerHop hop = m_.Hop();
    m_.Ads().Primary().Load(format, AdUnit(format),
                            [hop, format](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                                // The closure owns the ad on its way to the main thread; no
                                // manager field refers to it yet.
                                hop([format, ad = std::move(ad), error = std::move(error)](AdsManager& m) {
                                    m.primary_.OnLoaded(format, ad, error);
                                });
                            });
}

void PrimaryNetworkAdapter::OnLoaded(FullScreenFormat format, const std::shared_ptr<FullScreenAd>& ad,
                                     const std::optional<AdError>& error)
{
    FullScreenTexts texts = TextsOf(format);
    // An error counts as a failure even if an ad came with it, and a missing ad without an error
    // is logged as "no ad". Unlike a failed banner, this path books no retry.
    if (ad == nullptr || error) {
        m_.GetLog().Error(std::string(texts.failed) + (error ? error->Description() : std::string("no ad")));
        return;
    }
    m_.GetLog().Info(std::string(texts.loaded) + ad->ResponseDescription());
    AdField(format) = ad;
    RefreshAdAvailable();
    if (format == FullScreenFormat::AppOpen) {
        // Code on another thread that touches showAd has to take this same lock.
        std::lock_guard lock(m_.threadLock);
        m_.showAd = true;
    }
    // The closure carries the ad itself and does not read the field again, so the handlers go to
    // the ad that was loaded even if the field has changed by then.
    Queue([format, ad](AdsManager& m) {
        switch (format) {
        case FullScreenFormat::Interstitial: m.RegisterInterstitalEventHandlers(ad); break;
        case FullScreenFormat::Rewarded: m.RegisterRewardedEventHandlers(ad); break;
        case FullScreenFormat::RewardedInterstitial: m.RegisterRewardedInterEventHandlers(ad); break;
        case FullScreenFormat::AppOpen: m.RegisterAppOpenEventHandlers(ad); break;
        }
    });
}

// Gives one full-screen ad its log lines and its end handling. With reloadOnEnd, both endings ask
// for a new app open ad, whatever format this ad has, so the flag suits that format only.
void PrimaryNetworkAdapter::RegisterEvents(const std::shared_ptr<FullScreenAd>& ad, const char* prefix,
                                           bool reloadOnEnd)
{
    if (ad == nullptr) {
        return;
    }
    AdsManagerHop hop = m_.Hop();
    // Copied, because the callbacks outlive this call and the caller's text need not.
    std::string p = prefix;
    // The ad's own number, not the ad: its events must not keep it alive.
    std::uint64_t show = ad->Id();
    FullScreenAd::Events events;
    events.paid = [hop, p](const AdValue& value) {
        hop([p, value](AdsManager& m) { m.GetLog().Info(PaidText(p.c_str(), value)); });
    };
    events.impression = [hop, p] { hop([p](AdsManager& m) { m.GetLog().Info(p + " recorded an impression."); }); };
    events.clicked = [hop, p] { hop([p](AdsManager& m) { m.GetLog().Info(p + " was clicked."); }); };
    events.opened = [hop, p] { hop([p](AdsManager& m) { m.GetLog().Info(p + " full screen content opened."); }); };
    events.closed = [hop, p, show, reloadOnEnd] {
        hop([p, show, reloadOnEnd](AdsManager& m) {
            m.GetLog().Info(p + " full screen content closed.");
            // An action still waiting when the ad closes will get no reward and must not stay in
            // the ledger. Interstitial and app open shows hold no action in the first place.
            m.successCallBack.Drop(RewardLedger::Source::Primary, show);
            m.primary_.OnFullScreenEnded();
            if (reloadOnEnd) {
                m.LoadAppOpenAd();
            }
        });
    };
    events.failedToOpen = [hop, p, show, reloadOnEnd](const AdError& error) {
        hop([p, show, reloadOnEnd, error](AdsManager& m) {
            m.GetLog().Error(p + " failed to open full screen content with error : " + error.Description());
            m.successCallBack.Drop(RewardLedger::Source::Primary, show);
            m.primary_.OnFullScreenEnded();
            // Recomputed after the failure, so that adAvailable follows what the rewarded
            // interstitial's CanShow answers now.
            m.primary_.RefreshAdAvailable();
            if (reloadOnEnd) {
                m.LoadAppOpenAd();
            }
        });
    };
    ad->SetEvents(std::move(events));
}

void PrimaryNetworkAdapter::ShowInterstitial()
{
    Queue([](AdsManager& m) {
        if (m.interstitial != nullptr && m.interstitial->CanShow()) {
            // Raised before Show, so that the marker already stands when the ad takes the screen.
            m.primary_.RaiseFullScreenMarker();
            m.interstitial->Show();
        }
        // Runs whether or not an ad was shown: a call that finds nothing ready still asks for the
        // next one.
        m.LoadPrimaryInterstitial();
    });
}

void PrimaryNetworkAdapter::ShowRewardedVideo(RewardLedger::Action action)
{
    Queue([action = std::move(action)](AdsManager& m) {
        // Its own shared pointer keeps the ad alive through Show even if the field is reset
        // meanwhile. When nothing can show, the action is discarded without running.
        std::shared_ptr<FullScreenAd> ad = m.rewardedAd;
        if (ad == nullptr || !ad->CanShow()) {
            return;
        }
        // Held before Show, so that the reward callback finds an entry to pay. The action is
        // copied here, since a capture is const inside a lambda that is not mutable.
        std::uint64_t show = m.successCallBack.Hold(RewardLedger::Source::Primary, ad->Id(), action);
        m.primary_.RaiseFullScreenMarker();
        AdsManagerHop hop = m.Hop();
        // Only the show's number travels with the callback; the action stays in the ledger, and
        // the reported reward's contents are not used.
        ad->Show([hop, show](const AdReward&) {
            hop([show](AdsManager& manager) { manager.PayReward(RewardLedger::Source::Primary, show); });
        });
    });
}

void PrimaryNetworkAdapter::ShowRewardedInterstitial(RewardLedger::Action action)
{
    // Runs at once and not through Queue, unlike the other shows here, so the caller must already
    // be on the main thread.
    std::shared_ptr<FullScreenAd> ad = m_.rewardedInterstitialAd;
    // An action is held only for a show that happens; one that cannot happen has nothing to reward.
    if (ad != nullptr && ad->CanShow()) {
        std::uint64_t show = m_.successCallBack.Hold(RewardLedger::Source::Primary, ad->Id(), std::move(action));
        RaiseFullScreenMarker();
        AdsManagerHop hop = m_.Hop();
        ad->Show([hop, show](const AdReward&) {
            hop([show](AdsManager& m) { m.PayReward(RewardLedger::Source::Primary, show); });
        });
    }
    // Done on both paths, so that the flag is right after a show and also when the held ad could
    // no longer show.
    RefreshAdAvailable();
}

void PrimaryNetworkAdapter::ShowAppOpen()
{
    // Neither outcome asks for a new ad here; a reload comes from the ad's end events if they were
    // registered with reloadOnEnd.
    Queue([](AdsManager& m) {
        if (m.appOpenAd != nullptr && m.appOpenAd->CanShow()) {
            m.GetLog().Info("Showing app open ad.");
            m.primary_.RaiseFullScreenMarker();
            m.appOpenAd->Show();
        } else {
            m.GetLog().Error("App open ad is not ready yet.");
        }
    });
}

void PrimaryNetworkAdapter::RefreshAdAvailable()
{
    // Holding an ad is not enough: one that can no longer show counts as unavailable.
    m_.adAvailable = m_.rewardedInterstitialAd != nullptr && m_.rewardedInterstitialAd->CanShow();
}

void PrimaryNetworkAdapter::RaiseFullScreenMarker()
{
    fullScreenAdMarker_ = true;
    // Counted because a second ad may start before the first one's delayed lowering. If one ends
    // at 10.0 and another starts at 10.5, the count is 2; the lowering at 11.0 leaves 1, and the
    // marker stays up for the second ad.
    ++openFullScreenAds_;
}

void PrimaryNetworkAdapter::OnFullScreenEnded()
{
    // Each end books one lowering, to match the one raise made before the show. The delay keeps
    // the marker up for a further second after the ad is gone.
    m_.Invoke(&AdsManager::LowerFullScreenMarker, 1.0f);
}

void PrimaryNetworkAdapter::LowerFullScreenMarker()
{
    // The floor absorbs an end that had no raise. Without it the count would fall to -1, the next
    // show would bring it to 0 and its lowering back to -1, so the test for 0 would miss and the
    // marker would stay up.
    openFullScreenAds_ = std::max(0, openFullScreenAds_ - 1);
    if (openFullScreenAds_ == 0) {
        fullScreenAdMarker_ = false;
    }
}

} // namespace dz
