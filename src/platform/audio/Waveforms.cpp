/*
 * Gives voices their shared pieces: a filter coefficient, envelopes and the step from a wave's
 * value to a 16-bit sample.
 */
#include "platform/audio/Waveforms.hpp"

#include <algorithm>
#include <cmath>

namespace dz::wave {

// The share of the gap to the input closed per sample: 700 Hz at 44100 gives about 0.095, and a
// higher cutoff follows faster.
LowPass::LowPass(double cutoff, int rate) : a_(1.0 - std::exp(-kTwoPi * cutoff / rate)) {}

std::vector<std::int16_t> Render(int rate, double seconds, const std::function<double(double)>& wave)
{
    auto count = static_cast<std::size_t>(std::lround(seconds * rate));
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        double v = std::clamp(wave(t), -1.0, 1.0) * kPeak;
        out[i] = static_cast<std::int16_t>(std::lround(v * 32767.0));
    }
    // At 44100 this is 88 samples, about 2 ms; the loop walks back from the last sample, which
    // becomes 0.
    std::size_t fade = std::min<std::size_t>(count, static_cast<std::size_t>(rate / 500));
    for (std::size_t i = 0; i < fade; ++i) {
        std::size_t at = count - 1 - i;
        out[at] = static_cast<std::int16_t>(out[at] * static_cast<double>(i) / static_cast<double>(fade));
    }
    return out;
}

std::int16_t Sample(double v)
{
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * kPeak * 32767.0));
}

double Decay(double t, double seconds)
{
    return std::exp(-t / seconds);
}

double Attack(double t, double seconds)
{
    return std::min(1.0, t / seconds);
}

} // namespace dz::wave
