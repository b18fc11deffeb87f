#pragma once

#include "platform/trace/TraceClock.hpp"

#include <cstdint>

namespace dz {

// The game clock of one World: scaled and unscaled frame time, the fixed-step accumulator and frame count.
// Owned by the World, advanced once at the start of every frame; nothing in the game reads a wall clock.
// A time that is not a finite number (a NaN scale, an infinite frame) is refused with a warning: one would
// make the fixed-step loop of the next frame never end.
class Log;
class Timeline;

class GameClock final : public TraceClock {
  public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    // One long frame may not run more than this much scaled time through the fixed steps.
    static constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;

    // Frame times and lengths of time reach the clock as floats, each up to half a float step (2^-24 of itself)
    // off the time meant, and a time scale adds one more such step: fifty frames of 0.02f come to 2.2e-8 s
    // short of a second. A length counts as passed once what is left is below what those roundings can make up
    // (with room to spare), so a wait of n frames ends on frame n at any frame rate and never a frame early.
    static constexpr double kFloatSlack = 1.0 / (1 << 22);
    static constexpr double kSumSlack = 1e-9;
    static constexpr double Slack(double length) { return kSumSlack + (length < 0 ? -length : length) * kFloatSlack; }
    static constexpr bool HasPassed(double elapsed, double length) { return elapsed >= length - Slack(length); }

    // Begins a frame of frameSeconds of unscaled time; a negative one counts as none, as does one that is not
    // finite (with a warning).
    void BeginFrame(float frameSeconds);
    // True while another fixed step is due; consumes it.
    bool ConsumeFixedStep();
    void SetInFixedStep(bool inFixed) { inFixedStep_ = inFixed; }

    float TimeScale() const { return timeScale_; }
    // Every change is recorded on the attached timeline. A negative scale counts as 0; one that is not finite
    // leaves the scale as it was, with a warning.
    void SetTimeScale(float scale);
    void AttachTimeline(Timeline& timeline) { timeline_ = &timeline; }
    // Where refused values are reported.
    void AttachLog(Log& log) { log_ = &log; }

    // Scaled frame time; inside a fixed step it is the fixed step, as physics code expects.
    float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    // Not positive and finite: the default step, with a warning when not finite.
    void SetFixedDeltaTime(float seconds);
    float MaximumDeltaTime() const { return maximumDeltaTime_; }
    // Not finite: left as it was, with a warning.
    void SetMaximumDeltaTime(float seconds);

    // Game time in seconds since the World started (scaled), and unscaled time.
    double Time() const override { return time_; }
    double UnscaledTime() const override { return unscaledTime_; }
    double FixedTime() const { return fixedTime_; }
    std::int64_t FrameCount() const override { return frameCount_; }
    bool InFixedStep() const { return inFixedStep_; }

  private:
    void Refused(const char* what, float value, float kept);

    float timeScale_ = 1.0f;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = kDefaultFixedDeltaTime;
    float maximumDeltaTime_ = kDefaultMaximumDeltaTime;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double accumulator_ = 0.0;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    Timeline* timeline_ = nullptr;
    Log* log_ = nullptr;
};

} // namespace dz
