#include "platform/audio/VoiceTable.hpp"
#include "platform/audio/Waveforms.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace dz {
namespace {

// A voice of a tenth of a second at a given pitch, built of the engine's blocks.
VoiceTable::Recipe Tone(double hz)
{
    return [hz](int rate) {
        return wave::Render(rate, 0.1,
                            [hz](double t) { return wave::Attack(t, 0.005) * std::sin(wave::kTwoPi * hz * t); });
    };
}

TEST(VoiceTableTest, ANameIsMadeByItsOwnRecipeAndEveryOtherBeeps)
{
    VoiceTable table;
    EXPECT_TRUE(table.Add("Low", Tone(220.0)));
    EXPECT_TRUE(table.Add("Hum", Tone(60.0), true));
    // The first voice of a name stays; an empty recipe is no voice.
    EXPECT_FALSE(table.Add("Low", Tone(990.0)));
    EXPECT_FALSE(table.Add("Nothing", VoiceTable::Recipe()));
    EXPECT_EQ(table.Names(), (std::vector<std::string_view>{"Low", "Hum"}));
    EXPECT_FALSE(table.Has("Nothing"));

    SynthesisedSound low = table.Synthesise("Low", 8000);
    EXPECT_TRUE(low.voiced);
    EXPECT_FALSE(low.loops);
    EXPECT_EQ(low.samples, Tone(220.0)(8000));
    EXPECT_TRUE(table.Synthesise("Hum", 8000).loops);

    // Names the table lacks, the empty one included, all get the one beep: heard, not voiced, not looped.
    SynthesisedSound beep = table.Synthesise("Thunder", 44100);
    EXPECT_FALSE(beep.voiced);
    EXPECT_FALSE(beep.loops);
    EXPECT_EQ(beep.samples.size(), 6615u) << "0.15 s";
    EXPECT_EQ(table.Synthesise("", 44100).samples, beep.samples);
    EXPECT_EQ(VoiceTable().Synthesise("Low", 44100).samples, beep.samples) << "an empty table beeps for everything";

    // A rate out of range is held in it rather than making nothing or a huge buffer.
    EXPECT_EQ(table.Synthesise("Low", 0).samples, table.Synthesise("Low", 8000).samples);
    EXPECT_EQ(table.Synthesise("Low", 1 << 30).samples.size(), table.Synthesise("Low", 192000).samples.size());
}

TEST(VoiceTableTest, SamplesAreHeldAtThePeakAndAOneShotEndsFadedOut)
{
    // A wave far beyond full scale is held at the voices' peak, and its last 2 ms come down to silence.
    std::vector<std::int16_t> loud = wave::Render(8000, 0.1, [](double) { return 5.0; });
    ASSERT_EQ(loud.size(), 800u);
    EXPECT_EQ(loud.front(), wave::Sample(1.0));
    EXPECT_EQ(wave::Sample(1.0), static_cast<std::int16_t>(std::lround(wave::kPeak * 32767.0)));
    EXPECT_EQ(wave::Sample(-7.0), -wave::Sample(1.0));
    EXPECT_EQ(loud.back(), 0);
    EXPECT_LT(std::abs(loud[loud.size() - 8]), std::abs(loud.front()));
    // The same seed gives the same noise, whichever World or thread asks.
    wave::Noise a(9);
    wave::Noise b(9);
    for (int i = 0; i < 100; ++i) {
        double x = a.Next();
        ASSERT_EQ(x, b.Next());
        ASSERT_LE(std::abs(x), 1.0);
    }
}

} // namespace
} // namespace dz
