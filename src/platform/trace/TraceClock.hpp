#pragma once

#include <cstdint>

namespace dz {

// What a timeline stamps each line with: game time, unscaled time and frame number. The World's game clock
// answers it; the clock sits above the timeline (it records its own changes of time scale there), so the
// timeline reads it through this face and knows no clock.
class TraceClock {
  public:
    virtual double Time() const = 0;
    virtual double UnscaledTime() const = 0;
    virtual std::int64_t FrameCount() const = 0;

  protected:
    TraceClock() = default;
    TraceClock(const TraceClock&) = default;
    TraceClock& operator=(const TraceClock&) = default;
    ~TraceClock() = default;
};

} // namespace dz
