#include "platform/audio/SoundSynth.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace dz {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The loudest a voice goes: headroom for several sounds at once before the mixer clips.
constexpr double kPeak = 0.6;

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
    LowPass(double cutoff, int rate) : a_(1.0 - std::exp(-kTwoPi * cutoff / rate)) {}
    double operator()(double x)
    {
        y_ += a_ * (x - y_);
        return y_;
    }

  private:
    double a_;
    double y_ = 0.0;
};

// Samples of seconds at rate, each the value of wave(t) in [-1, 1] at time t, scaled to 16 bits.
std::vector<std::int16_t> Render(int rate, double seconds, const std::function<double(double)>& wave)
{
    auto count = static_cast<std::size_t>(std::lround(seconds * rate));
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        double v = std::clamp(wave(t), -1.0, 1.0) * kPeak;
        out[i] = static_cast<std::int16_t>(std::lround(v * 32767.0));
    }
    // The last few milliseconds faded out, so that a one-shot never ends on a step.
    std::size_t fade = std::min<std::size_t>(count, static_cast<std::size_t>(rate / 500));
    for (std::size_t i = 0; i < fade; ++i) {
        std::size_t at = count - 1 - i;
        out[at] = static_cast<std::int16_t>(out[at] * static_cast<double>(i) / static_cast<double>(fade));
    }
    return out;
}

double Decay(double t, double seconds)
{
    return std::exp(-t / seconds);
}

// A short attack so that no sound starts on a step.
double Attack(double t, double seconds)
{
    return std::min(1.0, t / seconds);
}

std::vector<std::int16_t> Click(int rate)
{
    Noise noise(11);
    return Render(rate, 0.03, [&](double t) {
        return Decay(t, 0.006) * (0.7 * std::sin(kTwoPi * 2200.0 * t) + 0.3 * noise.Next());
    });
}

std::vector<std::int16_t> Hover(int rate)
{
    // A soft blip gliding up a little.
    return Render(rate, 0.07, [&](double t) {
        double f = 1100.0 + 3000.0 * t;
        return Attack(t, 0.005) * Decay(t, 0.025) * 0.6 * std::sin(kTwoPi * f * t);
    });
}

std::vector<std::int16_t> MenuStart(int rate)
{
    // Three rising notes, each ringing under the next.
    constexpr double kNotes[] = {523.25, 659.25, 783.99};
    return Render(rate, 0.7, [&](double t) {
        double sum = 0.0;
        for (int k = 0; k < 3; ++k) {
            double start = 0.12 * k;
            if (t >= start) {
                double u = t - start;
                sum += Attack(u, 0.01) * Decay(u, 0.18) * std::sin(kTwoPi * kNotes[k] * u);
            }
        }
        return sum / 1.8;
    });
}

std::vector<std::int16_t> Gunshot(int rate, std::uint32_t seed, double cutoff, double length, double loudness)
{
    // A crack of noise over a low thump, both dying fast.
    Noise noise(seed);
    LowPass tone(cutoff, rate);
    return Render(rate, length, [&](double t) {
        double crack = tone(noise.Next()) * 2.5 * Decay(t, length / 6.0);
        double thump = std::sin(kTwoPi * (110.0 - 120.0 * t) * t) * Decay(t, 0.04);
        return loudness * (crack + 0.8 * thump);
    });
}

std::vector<std::int16_t> Footstep(int rate)
{
    // A dull thud: a low tone and muffled noise.
    Noise noise(23);
    LowPass muffle(500.0, rate);
    return Render(rate, 0.12, [&](double t) {
        double body = std::sin(kTwoPi * 85.0 * t) * Decay(t, 0.03);
        double scuff = muffle(noise.Next()) * 3.0 * Decay(t, 0.02);
        return Attack(t, 0.002) * 0.8 * (body + scuff);
    });
}

std::vector<std::int16_t> Bite(int rate)
{
    // A snarl: noise beating at a low rate.
    Noise noise(31);
    LowPass growl(900.0, rate);
    return Render(rate, 0.2, [&](double t) {
        double beat = 0.5 + 0.5 * std::sin(kTwoPi * 38.0 * t);
        return Attack(t, 0.01) * Decay(t, 0.08) * beat * growl(noise.Next()) * 3.0;
    });
}

std::vector<std::int16_t> Helicopter(int rate)
{
    // One second of rotor: whooshes of filtered noise at the blades' rate over an engine hum. Both rates fit a
    // whole number of times into the second, and each whoosh ends at its quietest, so the loop has no seam.
    constexpr double kBladeRate = 18.0;
    constexpr double kHum = 60.0;
    Noise noise(47);
    LowPass air(700.0, rate);
    auto count = static_cast<std::size_t>(rate);
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        double phase = std::fmod(t * kBladeRate, 1.0);
        double chop = std::pow(std::sin(std::numbers::pi * phase), 4.0);
        double v = 0.75 * chop * air(noise.Next()) * 3.0 + 0.25 * std::sin(kTwoPi * kHum * t);
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * kPeak * 32767.0));
    }
    return out;
}

std::vector<std::int16_t> Beep(int rate)
{
    return Render(rate, 0.15,
                  [](double t) { return Attack(t, 0.005) * Decay(t, 0.08) * 0.6 * std::sin(kTwoPi * 880.0 * t); });
}

} // namespace

const std::vector<std::string_view>& VoicedSoundNames()
{
    static const std::vector<std::string_view> kNames = {"Click",    "ButtonClick", "Hover",     "MenuStart",
                                                         "Shot",     "EnemyShot",   "Explosion", "Bite",
                                                         "Footstep", "Helicopter"};
    return kNames;
}

bool HasVoice(std::string_view name)
{
    const auto& names = VoicedSoundNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

SynthesisedSound SynthesiseSound(std::string_view name, int rate)
{
    rate = std::clamp(rate, 8000, 192000);
    SynthesisedSound sound;
    if (name == "Click" || name == "ButtonClick") {
        sound.samples = Click(rate);
    } else if (name == "Hover") {
        sound.samples = Hover(rate);
    } else if (name == "MenuStart") {
        sound.samples = MenuStart(rate);
    } else if (name == "Shot") {
        sound.samples = Gunshot(rate, 5, 3500.0, 0.35, 1.0);
    } else if (name == "EnemyShot") {
        // Farther off: duller and quieter than the player's own.
        sound.samples = Gunshot(rate, 7, 1800.0, 0.3, 0.6);
    } else if (name == "Explosion") {
        // A grenade: a long, deep roar.
        sound.samples = Gunshot(rate, 13, 600.0, 0.9, 1.0);
    } else if (name == "Bite") {
        sound.samples = Bite(rate);
    } else if (name == "Footstep") {
        sound.samples = Footstep(rate);
    } else if (name == "Helicopter") {
        sound.samples = Helicopter(rate);
        sound.loops = true;
    } else {
        sound.samples = Beep(rate);
        sound.voiced = false;
    }
    return sound;
}

} // namespace dz
