#include "platform/time/GameClock.hpp"

#include "platform/trace/Timeline.hpp"

#include <algorithm>

namespace dz {

void GameClock::BeginFrame(float frameSeconds)
{
    frameSeconds = std::max(frameSeconds, 0.0f);
    unscaledDeltaTime_ = frameSeconds;
    // Sums are kept in double: a float product per frame would lose a frame in 600000 at time scale 0.0001.
    double scaled = static_cast<double>(frameSeconds) * static_cast<double>(timeScale_);
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    unscaledTime_ += frameSeconds;
    accumulator_ += std::min(scaled, static_cast<double>(maximumDeltaTime_));
    ++frameCount_;
}

void GameClock::SetTimeScale(float scale)
{
    scale = std::max(scale, 0.0f);
    if (scale == timeScale_) {
        return;
    }
    timeScale_ = scale;
    if (timeline_ != nullptr) {
        timeline_->Record("timescale").Float("value", scale);
    }
}

bool GameClock::ConsumeFixedStep()
{
    // A tiny tolerance so that 0.02 s frames with a 0.02 s step give exactly one step each.
    if (accumulator_ + 1e-9 < fixedDeltaTime_) {
        return false;
    }
    accumulator_ -= fixedDeltaTime_;
    accumulator_ = std::max(accumulator_, 0.0);
    fixedTime_ += fixedDeltaTime_;
    return true;
}

} // namespace dz
