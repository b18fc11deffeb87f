/*
 * Keeps the state of one banner and decides when its load, impression and paid events are
 * reported. The main thread changes visibility and position while load results arrive on the
 * network thread, so the changing fields sit behind one mutex. Methods take what they need under
 * the lock, release it, and only then trace or raise events. An impression needs a banner that is
 * both loaded and visible, whichever comes first.
 */
#include "platform/ads/BannerView.hpp"

#include "platform/ads/PrimaryAdNetwork.hpp"

namespace dz {

namespace {
const AdValue kBannerPaid{150, "USD"};
}

BannerView::BannerView(PrimaryAdNetwork& network, std::string adUnit, AdSize size, AdPosition position,
                       std::uint64_t id)
    : network_(&network), adUnit_(std::move(adUnit)), size_(size), id_(id), position_(position)
{
}

void BannerView::SetEvents(Events events)
{
    std::lock_guard lock(mutex_);
    if (!destroyed_) {
        events_ = std::move(events);
    }
}

BannerView::Events BannerView::EventsCopy() const
{
    std::lock_guard lock(mutex_);
    return destroyed_ ? Events{} : events_;
}

void BannerView::LoadAd()
{
    if (Destroyed()) {
        return;
    }
    network_->LoadBanner(shared_from_this());
}

void BannerView::Show()
{
    bool impression = false;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) {
            return;
        }
        visible_ = true;
        impression = loaded_ && !impressed_;
    }
    // Traced after the lock is released: Position() takes the same mutex, which is not recursive,
    // so calling it inside the block above would deadlock.
    network_->TraceAd("banner", "show", adUnit_, std::string(AdPositionName(Position())));
    if (impression) {
        // shared_from_this needs the view to be owned by a shared pointer already; without one it
        // throws.
        network_->ShowBanner(shared_from_this());
    }
}

void BannerView::Hide()
{
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) {
            return;
        }
        visible_ = false;
    }
    network_->TraceAd("banner", "hide", adUnit_);
}

void BannerView::SetPosition(AdPosition position)
{
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) {
            return;
        }
        position_ = position;
    }
    network_->TraceAd("banner", "move", adUnit_, std::string(AdPositionName(position)));
}

void BannerView::Destroy()
{
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) {
            return;
        }
        destroyed_ = true;
        visible_ = false;
        // Dropping the callbacks also frees whatever they captured. SetEvents ignores a destroyed
        // view, so they cannot be set again.
        events_ = Events{};
    }
    network_->TraceAd("banner", "destroy", adUnit_);
}

AdPosition BannerView::Position() const
{
    std::lock_guard lock(mutex_);
    return position_;
}

bool BannerView::Visible() const
{
    std::lock_guard lock(mutex_);
    return visible_;
}

bool BannerView::Loaded() const
{
    std::lock_guard lock(mutex_);
    return loaded_;
}

bool BannerView::Destroyed() const
{
    std::lock_guard lock(mutex_);
    return destroyed_;
}

std::string BannerView::ResponseDescription() const
{
    std::lock_guard lock(mutex_);
    return "sim-primary banner response " + std::to_string(response_) + " for " + adUnit_;
}

void BannerView::CompleteLoad(bool filled, std::uint64_t response, const AdError& error)
{
    Events events;
    bool impression = false;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) {
            return;
        }
        // A failed load leaves these fields alone, so a banner loaded earlier still counts as
        // loaded. A filled one clears impressed_, so each new ad can earn its own impression. If
        // the banner is hidden now, the impression is left to a later Show.
        if (filled) {
            loaded_ = true;
            impressed_ = false;
            response_ = response;
            impression = visible_;
        }
        events = events_;
    }
    if (!filled) {
        network_->TraceAdLater("banner", "load-failed", adUnit_, error.message);
        if (events.loadFailed) {
            network_->Raise([fn = events.loadFailed, error] { fn(error); });
        }
        return;
    }
    network_->TraceAdLater("banner", "loaded", adUnit_);
    if (events.loaded) {
        network_->Raise(events.loaded);
    }
    if (impression) {
        RecordImpression();
    }
}

void BannerView::RecordImpression()
{
    Events events;
    {
        std::lock_guard lock(mutex_);
        // Tested again because Hide or Destroy may have run since the caller released the lock.
        // Setting impressed_ under this same lock keeps it to one impression and one paid event
        // per filled load, even if Show and a finishing load both lead here.
        if (destroyed_ || !loaded_ || impressed_ || !visible_) {
            return;
        }
        impressed_ = true;
        events = events_;
    }
    network_->TraceAdLater("banner", "impression", adUnit_);
    if (events.impression) {
        network_->Raise(events.impression);
    }
    // The amount is in millionths, so 150 is 0.00015 USD; the timeline shows it as "150 USD".
    network_->TraceAdLater("banner", "paid", adUnit_,
                           std::to_string(kBannerPaid.valueMicros) + " " + kBannerPaid.currencyCode);
    if (events.paid) {
        network_->Raise([fn = events.paid] { fn(kBannerPaid); });
    }
}

} // namespace dz
