/*
 * Turns each frame's length into scaled and unscaled time and into fixed steps. BeginFrame adds
 * the scaled time to an accumulator, and ConsumeFixedStep, called until it returns false, takes it
 * out one step at a time. Values that are not finite are filtered first, because a NaN added to a
 * running sum would stay there for good.
 */
#include "platform/time/GameClock.hpp"

#include "platform/log/Log.hpp"
#include "platform/trace/Timeline.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace dz {

void GameClock::Refused(const char* what, float value, float kept)
{
    if (log_ != nullptr) {
        log_->Warning(std::string("Clock: ") + what + " " + std::to_string(value) + " is not a finite time; " +
                      std::to_string(kept) + " used");
    }
}

void GameClock::BeginFrame(float frameSeconds)
{
    if (!std::isfinite(frameSeconds)) {
        Refused("frame time", frameSeconds, 0.0f);
        frameSeconds = 0.0f;
    }
    // The finite check has to come first: std::max(NaN, 0.0f) returns the NaN.
    frameSeconds = std::max(frameSeconds, 0.0f);
    unscaledDeltaTime_ = frameSeconds;
    // Sums are kept in double: a float product per frame would lose a frame in 600000 at time scale 0.0001.
    double scaled = static_cast<double>(frameSeconds) * static_cast<double>(timeScale_);
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    unscaledTime_ += frameSeconds;
    // Only the accumulator is capped: from empty, a 2 s frame at scale 1 moves time_ by 2 s but,
    // with the default limits, yields 16 fixed steps.
    accumulator_ += std::min(scaled, static_cast<double>(maximumDeltaTime_));
    ++frameCount_;
}

void GameClock::SetTimeScale(float scale)
{
    if (!std::isfinite(scale)) {
        Refused("time scale", scale, timeScale_);
        return;
    }
    scale = std::max(scale, 0.0f);
    if (scale == timeScale_) {
        return;
    }
    timeScale_ = scale;
    if (timeline_ != nullptr) {
        timeline_->Record("timescale").Float("value", scale);
    }
}

void GameClock::SetFixedDeltaTime(float seconds)
{
    if (!std::isfinite(seconds)) {
        Refused("fixed step", seconds, kDefaultFixedDeltaTime);
    }
    // A step of zero would leave the accumulator unchanged, so ConsumeFixedStep would keep
    // returning true.
    fixedDeltaTime_ = std::isfinite(seconds) && seconds > 0 ? seconds : kDefaultFixedDeltaTime;
}

void GameClock::SetMaximumDeltaTime(float seconds)
{
    if (!std::isfinite(seconds)) {
        Refused("maximum frame time", seconds, maximumDeltaTime_);
        return;
    }
    maximumDeltaTime_ = seconds;
}

bool GameClock::ConsumeFixedStep()
{
    // A tiny tolerance so that 0.02 s frames with a 0.02 s step give exactly one step each.
    if (accumulator_ + 1e-9 < fixedDeltaTime_) {
        return false;
    }
    accumulator_ -= fixedDeltaTime_;
    // The tolerance can let a step through slightly early, leaving a tiny negative remainder.
    accumulator_ = std::max(accumulator_, 0.0);
    fixedTime_ += fixedDeltaTime_;
    return true;
}

} // namespace dz
