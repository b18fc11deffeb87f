#include "platform/time/GameClock.hpp"

#include <algorithm>

namespace dz {

void GameClock::BeginFrame(float frameSeconds)
{
    frameSeconds = std::max(frameSeconds, 0.0f);
    unscaledDeltaTime_ = frameSeconds;
    deltaTime_ = frameSeconds * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += frameSeconds;
    accumulator_ += std::min(deltaTime_, maximumDeltaTime_);
    ++frameCount_;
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
