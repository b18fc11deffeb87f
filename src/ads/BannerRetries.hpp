#pragma once

namespace dz {

// The primary network's three banners, in the order their retries are asked for when due together.
enum class BannerSlot { Low, Medium, Large };
inline constexpr BannerSlot kBannerSlots[] = {BannerSlot::Low, BannerSlot::Medium, BannerSlot::Large};

// When each primary banner is asked for again after a failed load: after a pause that doubles with each failure up
// to a cap, so that a network with nothing to give is not asked in a loop, and starts again from the first pause
// once a load succeeds. Times are seconds of unscaled time: a banner over a paused match keeps trying. Owned by the
// ad manager, which runs the due retries from a delayed call.
class BannerRetries {
  public:
    static constexpr double kFirst = 1.0;
    static constexpr double kCap = 64.0;

    // A load of slot failed at now: returns the pause before it is asked again.
    double Failed(BannerSlot slot, double now);
    void Loaded(BannerSlot slot);
    // True, once, when slot's pause is over at now.
    bool TakeDue(BannerSlot slot, double now);
    // A retry not due at now that a timer may already count as due: timers count a length as passed up to a
    // rounding early, and the retry must keep its frame.
    bool NearlyDue(double now) const;

  private:
    struct Slot {
        double delay = kFirst;
        double due = -1.0;
    };
    Slot& Of(BannerSlot slot) { return slots_[static_cast<int>(slot)]; }

    Slot slots_[3];
};

} // namespace dz
