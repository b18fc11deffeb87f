#include "platform/audio/mixer/MixerOutput.hpp"
#include "platform/audio/AudioSink.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SoundPlayer.hpp"
#include "platform/audio/VoiceTable.hpp"
#include "platform/audio/Waveforms.hpp"
#include "platform/core/GameObject.hpp"
#include "support/WorldFixture.hpp"

#include <SDL_mixer.h>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace dz {
namespace {

// Voices of the engine's own blocks under the names these tests play; the game's table is tested with the game.
VoiceTable TestVoices()
{
    auto tone = [](double hz, double seconds) {
        return [hz, seconds](int rate) {
            return wave::Render(rate, seconds, [hz](double t) {
                return 0.8 * wave::Attack(t, 0.005) * std::sin(wave::kTwoPi * hz * t);
            });
        };
    };
    VoiceTable voices;
    voices.Add("MenuStart", tone(660.0, 0.3));
    voices.Add("Hover", tone(990.0, 0.05));
    voices.Add("Helicopter", tone(40.0, 0.5), true);
    return voices;
}

// Every test here plays to SDL's "dummy" driver: no sound card, no sound, but the mixer runs as it would.
class MixerOutputTest : public test::WorldFixture {
  protected:
    MixerOutputTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    MixerOutput& Attach()
    {
        std::string problem;
        std::unique_ptr<MixerOutput> opened = MixerOutput::Open(TestVoices(), problem);
        EXPECT_TRUE(opened) << problem;
        if (!opened) {
            throw std::runtime_error("no mixer: " + problem);
        }
        MixerOutput& output = *opened;
        AudioSystem::Of(world).SetSink(std::move(opened));
        return output;
    }
    AudioSource& Source(const std::string& clip, float volume, bool loop, bool worldSound)
    {
        auto& source = world.CreateGameObject(clip + "Source").AddComponent<AudioSource>();
        source.clip = clip;
        source.volume = volume;
        source.loop = loop;
        source.worldSound = worldSound;
        return source;
    }
};

TEST_F(MixerOutputTest, EveryVoiceIsMadeAtStartInTheDevicesFormat)
{
    MixerOutput& output = Attach();
    EXPECT_EQ(output.Rate(), 44100);
    const VoiceTable voices = TestVoices();
    for (std::string_view name : voices.Names()) {
        SCOPED_TRACE(std::string(name));
        const Mix_Chunk* chunk = output.ChunkOf(name);
        ASSERT_NE(chunk, nullptr);
        // Stereo 16-bit: the synthesised length, sample for sample, and not silent.
        SynthesisedSound made = voices.Synthesise(name, output.Rate());
        EXPECT_EQ(chunk->alen, made.samples.size() * 2 * sizeof(std::int16_t));
        EXPECT_NEAR(output.SecondsOf(name), static_cast<double>(made.samples.size()) / output.Rate(), 1e-9);
        const auto* pcm = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        int peak = 0;
        for (std::size_t i = 0; i < chunk->alen / sizeof(std::int16_t); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
        }
        EXPECT_GT(peak, 6000);
    }
    EXPECT_EQ(output.ChunkOf("Thunder"), nullptr);
}

TEST_F(MixerOutputTest, APlayedSoundReachesAChannelAtTheSettingsVolume)
{
    MixerOutput& output = Attach();
    // The sound slider at 0.3, as the settings screen leaves the sound player's entries.
    GameObject& root = world.CreateGameObject("SoundPlayer");
    SoundPlayer& player = root.AddComponent<SoundPlayer>();
    player.AddSound("MenuStart", 1.0f);
    player.AddSound("Hover", 0.5f);
    Step();
    for (SoundPlayer::Sound& sound : player.Sounds()) {
        sound.volume = 0.3f;
    }
    player.Play("MenuStart");
    // The mixer's volume runs to 128: 0.3 of it is 38.
    EXPECT_EQ(MixerOutput::MixVolume(0.3f), 38);
    EXPECT_GE(output.ChannelsPlaying(), 1);
    int channel = -1;
    for (int c = 0; c < MixerOutput::kChannels; ++c) {
        if (output.ChannelChunk(c) == output.ChunkOf("MenuStart") && Mix_Playing(c) != 0) {
            channel = c;
        }
    }
    ASSERT_GE(channel, 0);
    EXPECT_EQ(output.ChannelVolume(channel), 38);
    // Still on the timeline, as headless.
    EXPECT_EQ(Events("sound").size(), 1u);

    // A name without a voice still sounds: a beep made when first played.
    player.AddSound("Thunder", 1.0f);
    player.Play("Thunder");
    EXPECT_NE(output.ChunkOf("Thunder"), nullptr);

    // Held in range: no level leaves the mixer's.
    EXPECT_EQ(MixerOutput::MixVolume(0.0f), 0);
    EXPECT_EQ(MixerOutput::MixVolume(1.0f), 128);
    EXPECT_EQ(MixerOutput::MixVolume(7.0f), 128);
    EXPECT_EQ(MixerOutput::MixVolume(-1.0f), 0);
    EXPECT_EQ(MixerOutput::MixVolume(std::nanf("")), 0);
}

TEST_F(MixerOutputTest, WorldSoundsPlayAtTheVolumeSettingAndALoopStopsWithItsSource)
{
    MixerOutput& output = Attach();
    // The world sounds' own setting, as the game hands it over from its preferences.
    float level = 0.5f;
    output.SetWorldLevel([&level] { return level; });
    AudioSource& rotor = Source("Helicopter", 0.6f, true, true);
    Step();
    rotor.Play();
    std::uint64_t voice = 0;
    for (std::uint64_t v = 1; v < 10 && voice == 0; ++v) {
        voice = output.ChannelOf(v) >= 0 ? v : 0;
    }
    int channel = output.ChannelOf(voice);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(output.ChannelChunk(channel), output.ChunkOf("Helicopter"));
    EXPECT_EQ(output.ChannelVolume(channel), MixerOutput::MixVolume(0.3f));
    // Heard, not written.
    EXPECT_TRUE(Events("sound").empty());

    // A loop keeps its channel past its length, until its object is switched off.
    EXPECT_NE(Mix_Playing(channel), 0);
    rotor.gameObject().SetActive(false);
    EXPECT_EQ(Mix_Playing(channel), 0);
    EXPECT_EQ(output.ChannelOf(voice), -1);
    EXPECT_FALSE(rotor.IsPlaying());
}

TEST_F(MixerOutputTest, OneOutputAtATime)
{
    Attach();
    std::string problem;
    EXPECT_EQ(MixerOutput::Open(TestVoices(), problem), nullptr);
    EXPECT_EQ(problem, "another sound output is open");
}

} // namespace
} // namespace dz
