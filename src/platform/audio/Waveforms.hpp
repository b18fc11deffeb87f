#pragma once

#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

// The building blocks a game makes its voices of (see VoiceTable): a fixed-seed noise source, a low-pass
// filter, envelopes, and the rendering of a wave into 16-bit samples. Plain values and functions; a voice owns
// the noise and filters it uses while it is made, so any World or thread may make one.
namespace dz::wave {

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The loudest a voice goes: headroom for several sounds at once before the mixer clips.
inline constexpr double kPeak = 0.6;

// A fixed-seed noise source: the same sound on every run and in every World, and not the game's random numbers.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 1u : seed) {}
    // Uniform in [-1, 1].
    double Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

  private:
    std::uint32_t state_;
};

// One-pole low-pass: cutoff in Hz at the given rate.
class LowPass {
  public:
    LowPass(double cutoff, int rate);
    double operator()(double x)
    {
        y_ += a_ * (x - y_);
        return y_;
    }

  private:
    double a_;
    double y_ = 0.0;
};

// Samples of seconds at rate, each the value of wave(t) in [-1, 1] at time t, scaled to 16 bits, the last few
// milliseconds faded out so that a one-shot never ends on a step.
std::vector<std::int16_t> Render(int rate, double seconds, const std::function<double(double)>& wave);

// One sample of a value in [-1, 1] (held in it), at the voices' peak: for a voice that fills its own samples,
// as a loop does that must not be faded at its end.
std::int16_t Sample(double v);

// An exponential decay with the given time constant.
double Decay(double t, double seconds);

// A short attack so that no sound starts on a step.
double Attack(double t, double seconds);

} // namespace dz::wave
