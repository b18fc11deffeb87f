#include "content/Voices.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace dz {
namespace {

double Peak(const std::vector<std::int16_t>& samples)
{
    int peak = 0;
    for (std::int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak / 32767.0;
}

TEST(VoicesTest, EveryVoiceIsHeardAndOfItsLength)
{
    struct Case {
        std::string_view name;
        double minSeconds;
        double maxSeconds;
    };
    // Interface sounds short enough not to blur one press into the next, shots and steps a beat, the rotor a loop.
    const Case cases[] = {
        {voices::kClick, 0.01, 0.1},     {voices::kButtonClick, 0.01, 0.1}, {voices::kHover, 0.02, 0.1},
        {voices::kMenuStart, 0.3, 1.0},  {voices::kShot, 0.1, 0.5},         {voices::kEnemyShot, 0.1, 0.5},
        {voices::kExplosion, 0.5, 1.5},  {voices::kBite, 0.1, 0.5},         {voices::kFootstep, 0.05, 0.3},
        {voices::kHelicopter, 0.5, 2.0},
    };
    const VoiceTable voices = content::GameVoices();
    ASSERT_EQ(std::size(cases), voices.Names().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_TRUE(voices.Has(c.name));
        SynthesisedSound sound = voices.Synthesise(c.name, 44100);
        EXPECT_TRUE(sound.voiced);
        double seconds = static_cast<double>(sound.samples.size()) / 44100.0;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        EXPECT_GT(Peak(sound.samples), 0.2);
        EXPECT_LE(Peak(sound.samples), 0.61);
        EXPECT_EQ(sound.loops, c.name == voices::kHelicopter);
        // Made the same on every run, and by another table.
        EXPECT_EQ(content::GameVoices().Synthesise(c.name, 44100).samples, sound.samples);
        // At another rate: the same length in time.
        double at22k = static_cast<double>(voices.Synthesise(c.name, 22050).samples.size()) / 22050.0;
        EXPECT_NEAR(at22k, seconds, 1e-3);
    }
}

TEST(VoicesTest, TheRotorLoopsWithoutASeam)
{
    SynthesisedSound rotor = content::GameVoices().Synthesise(voices::kHelicopter, 44100);
    ASSERT_FALSE(rotor.samples.empty());
    // Across the seam the wave moves no more than it does between neighbouring samples elsewhere.
    int seam = std::abs(rotor.samples.front() - rotor.samples.back());
    int largest = 0;
    for (std::size_t i = 1; i < rotor.samples.size(); ++i) {
        largest = std::max(largest, std::abs(rotor.samples[i] - rotor.samples[i - 1]));
    }
    EXPECT_LE(seam, largest);
    EXPECT_LT(seam, 1500);
}

} // namespace
} // namespace dz
