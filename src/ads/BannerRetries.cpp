/*
 * Keeps each banner slot's next pause and due time; a failure arms one retry, and taking it
 * disarms the slot.
 */
#include "ads/BannerRetries.hpp"

#include "platform/time/GameClock.hpp"

#include <algorithm>
#include <iterator>

namespace dz {

double BannerRetries::Failed(BannerSlot slot, double now)
{
    Slot& s = Of(slot);
    double pause = s.delay;
    s.due = now + pause;
    // Doubled for the next failure only: failures in a row return 1, 2, 4 and so on, then stay at
    // 64.
    s.delay = std::min(s.delay * 2.0, kCap);
    return pause;
}

void BannerRetries::Loaded(BannerSlot slot)
{
    Of(slot).delay = kFirst;
}

bool BannerRetries::TakeDue(BannerSlot slot, double now)
{
    Slot& s = Of(slot);
    if (s.due >= 0.0 && now >= s.due) {
        s.due = -1.0;
        return true;
    }
    return false;
}

bool BannerRetries::NearlyDue(double now) const
{
    return std::any_of(std::begin(slots_), std::end(slots_), [now](const Slot& s) {
        return s.due >= 0.0 && now < s.due && s.due - now <= GameClock::Slack(kCap);
    });
}

} // namespace dz
