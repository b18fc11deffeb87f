/*
 * Checks how game sounds reach SDL's mixer, from the voice table through AudioSystem and its sink
 * to single mixer channels. The fixture tests open one output, hand it to the world and then look
 * straight at chunks, channels and volumes. The last test runs whole simulations twice, without a
 * sink and with one that records names before forwarding them, and compares the printed output. An
 * output can be opened only while no other is open, so each sink has to be gone before the next is
 * made.
 */
#include "platform/audio/mixer/MixerOutput.hpp"
#include "app/Simulate.hpp"
#include "app/SoundOutput.hpp"
#include "content/Voices.hpp"
#include "shared/PrefKeys.hpp"
#include "platform/audio/AudioSink.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "support/WorldFixture.hpp"

#include <SDL_mixer.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace dz {
namespace {

// Every test here plays to SDL's "dummy" driver: no sound card, no sound, but the mixer runs as it would.
class MixerOutputTest : public test::WorldFixture {
  protected:
    // Runs before each test body, and overwrites, so the driver name that one test sets to make
    // opening fail does not carry over to the next test.
    MixerOutputTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    // Opens an output and gives it to the fixture's world. The reference is taken before the move
    // and is good only while the AudioSystem keeps this sink. A failed open throws, because ASSERT
    // macros cannot be used in a function that returns a value.
    MixerOutput& Attach()
    {
        std::string problem;
        std::unique_ptr<MixerOutput> opened = MixerOutput::Open(content::GameVoices(), problem);
        EXPECT_TRUE(opened) << problem;
        if (!opened) {
            throw std::runtime_error("no mixer: " + problem);
        }
        MixerOutput& output = *opened;
        AudioSystem::Of(world).SetSink(std::move(opened));
        return output;
    }
    // Makes an object with a configured source on it but does not start it; the caller decides
    // when to play.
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

// Walks the whole voice table and compares each ready-made chunk with a fresh synthesis at the
// device's rate.
TEST_F(MixerOutputTest, EveryVoiceIsMadeAtStartInTheDevicesFormat)
{
    MixerOutput& output = Attach();
    EXPECT_EQ(output.Rate(), 44100);
    const VoiceTable voices = content::GameVoices();
    for (std::string_view name : voices.Names()) {
        SCOPED_TRACE(std::string(name));
        const Mix_Chunk* chunk = output.ChunkOf(name);
        // Must stop the test here, as the chunk is dereferenced below.
        ASSERT_NE(chunk, nullptr);
        // Stereo 16-bit: the synthesised length, sample for sample, and not silent.
        SynthesisedSound made = voices.Synthesise(name, output.Rate());
        // alen counts bytes: each synthesised sample becomes two channels of two bytes, so 44100
        // samples make 176400 bytes.
        EXPECT_EQ(chunk->alen, made.samples.size() * 2 * sizeof(std::int16_t));
        EXPECT_NEAR(output.SecondsOf(name), static_cast<double>(made.samples.size()) / output.Rate(), 1e-9);
        const auto* pcm = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        int peak = 0;
        for (std::size_t i = 0; i < chunk->alen / sizeof(std::int16_t); ++i) {
            // Widened to int before abs, so that -32768 has a positive counterpart.
            peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
        }
        EXPECT_GT(peak, 6000);
    }
    // Looking up a name that has no voice gives null and makes nothing; only playing it does, as
    // the next test shows.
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
    // Finds the channel by its chunk, since the player does not report which one it got. A channel
    // must also still be playing, as a finished one could hold the same chunk.
    int channel = -1;
    for (int c = 0; c < MixerOutput::kChannels; ++c) {
        if (output.ChannelChunk(c) == output.ChunkOf("MenuStart") && Mix_Playing(c) != 0) {
            channel = c;
        }
    }
    ASSERT_GE(channel, 0);
    // The entry was added at 1.0 and then set to 0.3, so 38 shows that the level at the time of
    // playing counts, not the one given to AddSound.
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
    // NaN fails every ordered comparison, so it is tried apart from the values that are merely out
    // of range; it has to come out as silence.
    EXPECT_EQ(MixerOutput::MixVolume(std::nanf("")), 0);
}

// Follows one looping world sound from its start to the switching off of its object.
TEST_F(MixerOutputTest, WorldSoundsPlayAtTheVolumeSettingAndALoopStopsWithItsSource)
{
    MixerOutput& output = Attach();
    world.Prefs().SetFloat(keys::kSoundsValue, 0.5f);
    // The output gets a function, not a number, and reads the level from the preferences through
    // it.
    output.SetWorldLevel([this] { return world.Prefs().GetFloat(keys::kSoundsValue, keys::kDefaultSounds); });
    AudioSource& rotor = Source("Helicopter", 0.6f, true, true);
    Step();
    rotor.Play();
    // The voice number is not handed back by Play, so the first few are probed for one that has a
    // channel. Zero means none found, which the assertion on the channel then catches.
    std::uint64_t voice = 0;
    for (std::uint64_t v = 1; v < 10 && voice == 0; ++v) {
        voice = output.ChannelOf(v) >= 0 ? v : 0;
    }
    int channel = output.ChannelOf(voice);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(output.ChannelChunk(channel), output.ChunkOf("Helicopter"));
    // The source's 0.6 times the setting's 0.5 gives 0.3, which is 38 on the mixer's scale.
    EXPECT_EQ(output.ChannelVolume(channel), MixerOutput::MixVolume(0.3f));
    // Heard, not written.
    EXPECT_TRUE(Events("sound").empty());

    // A loop keeps its channel past its length, until its object is switched off.
    EXPECT_NE(Mix_Playing(channel), 0);
    // No Step follows: switching the object off has to free the channel and forget the voice at
    // once.
    rotor.gameObject().SetActive(false);
    EXPECT_EQ(Mix_Playing(channel), 0);
    EXPECT_EQ(output.ChannelOf(voice), -1);
    EXPECT_FALSE(rotor.IsPlaying());
}

TEST_F(MixerOutputTest, OneOutputAtATimeAndNoDeviceMeansSilentPlay)
{
    Attach();
    std::string problem;
    EXPECT_EQ(MixerOutput::Open(content::GameVoices(), problem), nullptr);
    EXPECT_EQ(problem, "another sound output is open");
    // Dropping the sink closes the first output. Otherwise the attempts below would fail because
    // an output is open, not because of the driver.
    AudioSystem::Of(world).SetSink(nullptr);

    // No driver that opens: one warning line, no sink, and the game plays on.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    World other(WorldOptions::Quiet());
    std::ostringstream err;
    EXPECT_FALSE(app::AttachMixerOutput(other, err));
    EXPECT_EQ(AudioSystem::Of(other).Sink(), nullptr);
    std::string said = err.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("playing on silent"), std::string::npos) << said;
    // With no sink this has only to return.
    AudioSystem::Of(other).Output("Click", 1.0f);

    // The same world can get a sink later, once a driver opens.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(app::AttachMixerOutput(other, err));
    EXPECT_NE(AudioSystem::Of(other).Sink(), nullptr);
}

// Writes down every name the game plays, and passes it on to the mixer.
class NameSink : public AudioSink {
  public:
    // Keeps pointers to the caller's sets, which must outlive the sink; that lets several runs add
    // to the same sets. The driver is set here because the test that uses this class has no
    // fixture to do it. If opening fails, names are still recorded.
    NameSink(std::set<std::string>& names, std::set<std::string>& loops) : names_(&names), loops_(&loops)
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string problem;
        mixer_ = MixerOutput::Open(content::GameVoices(), problem);
        EXPECT_TRUE(mixer_) << problem;
    }
    void Play(std::uint64_t voice, std::string_view name, float volume, bool loop, bool worldSound) override
    {
        names_->insert(std::string(name));
        // Only loops are tracked as open, since they need a Stop to end.
        if (loop) {
            loops_->insert(std::string(name));
            open_.insert(voice);
        }
        if (mixer_) {
            mixer_->Play(voice, name, volume, loop, worldSound);
        }
    }
    void Stop(std::uint64_t voice) override
    {
        // Erasing a number that was never a loop does nothing, so Stop needs no check of its own.
        open_.erase(voice);
        if (mixer_) {
            mixer_->Stop(voice);
        }
    }

  private:
    std::set<std::string>* names_;
    std::set<std::string>* loops_;
    std::unique_ptr<MixerOutput> mixer_;

  public:
    // The loops started and not yet stopped.
    std::set<std::uint64_t> open_;
};

// Names and loops gather over both levels and the menu, and are judged only after all the runs.
TEST(GameSoundsTest, EverySoundTheGamePlaysHasAVoiceAndTheTimelineIsTheSameHeardOrNot)
{
    // The menu's sounds, and a match's shots, steps, bites and rotor, as the autoplayer plays both levels.
    std::set<std::string> names;
    std::set<std::string> loops;
    for (const char* level : {"battle-royale", "campaign"}) {
        SCOPED_TRACE(level);
        app::SimulateOptions options;
        options.level = level;
        options.autoplay = true;
        options.seconds = 240.0;
        std::ostringstream silent;
        std::ostringstream err;
        // The silent run comes first, while the options have no hooks yet; the same options then
        // get a sink for the second run.
        ASSERT_EQ(app::RunSimulate(options, silent, err), app::kExitOk) << err.str();
        std::size_t open = 0;
        options.setUp = [&](World& world) { AudioSystem::Of(world).SetSink(std::make_unique<NameSink>(names, loops)); };
        // The rotor is long stopped once the player is on the ground.
        options.atEnd = [&](World& world) {
            // The cast holds because setUp installed a NameSink. Only the count is copied out, as
            // the sink belongs to the world.
            open = static_cast<NameSink*>(AudioSystem::Of(world).Sink())->open_.size();
        };
        std::ostringstream heard;
        ASSERT_EQ(app::RunSimulate(options, heard, err), app::kExitOk) << err.str();
        // Attaching a sink must not change a single character of what the run prints.
        EXPECT_EQ(heard.str(), silent.str());
        EXPECT_EQ(open, 0u);
    }
    {
        app::SimulateOptions options;
        options.start = std::string(scenes::kMainMenu);
        options.seconds = 5.0;
        options.setUp = [&](World& world) { AudioSystem::Of(world).SetSink(std::make_unique<NameSink>(names, loops)); };
        std::ostringstream out;
        std::ostringstream err;
        app::RunSimulate(options, out, err);
    }
    for (const char* expected : {"Helicopter", "Shot", "Footstep", "MenuStart", "EnemyShot"}) {
        EXPECT_TRUE(names.count(expected)) << expected;
    }
    // An unknown name would still play as a beep, so a missing voice would go unnoticed without
    // this check.
    for (const std::string& name : names) {
        EXPECT_TRUE(content::GameVoices().Has(name)) << name << " is played but has no voice of its own";
    }
    EXPECT_EQ(loops, std::set<std::string>{"Helicopter"});
}

} // namespace
} // namespace dz
