#include "content/Voices.hpp"

#include "platform/audio/Waveforms.hpp"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace dz::content {

namespace {

using wave::Attack;
using wave::Decay;
using wave::kTwoPi;
using wave::LowPass;
using wave::Noise;
using wave::Render;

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
        out[i] = wave::Sample(v);
    }
    return out;
}

} // namespace

VoiceTable GameVoices()
{
    VoiceTable table;
    table.Add(std::string(voices::kClick), Click);
    table.Add(std::string(voices::kButtonClick), Click);
    table.Add(std::string(voices::kHover), Hover);
    table.Add(std::string(voices::kMenuStart), MenuStart);
    table.Add(std::string(voices::kShot), [](int rate) { return Gunshot(rate, 5, 3500.0, 0.35, 1.0); });
    // Farther off: duller and quieter than the player's own.
    table.Add(std::string(voices::kEnemyShot), [](int rate) { return Gunshot(rate, 7, 1800.0, 0.3, 0.6); });
    // A grenade: a long, deep roar.
    table.Add(std::string(voices::kExplosion), [](int rate) { return Gunshot(rate, 13, 600.0, 0.9, 1.0); });
    table.Add(std::string(voices::kBite), Bite);
    table.Add(std::string(voices::kFootstep), Footstep);
    table.Add(std::string(voices::kHelicopter), Helicopter, true);
    return table;
}

} // namespace dz::content
