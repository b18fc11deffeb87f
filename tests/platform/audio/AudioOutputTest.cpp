/*
 * Follows a sound from an AudioSource through the World's AudioSystem to an AudioSink and to the
 * timeline, then checks the samples the synthesiser makes for named sounds. A RecordingSink handed
 * to the AudioSystem appends each call to a list held by the fixture, so a test can still read the
 * calls after giving the sink away. Sources are created first, the World is stepped once, and only
 * then are they played. The SoundSynth tests need no World: they call SynthesiseSound directly and
 * measure length, peak, repeatability and the loop's seam.
 */
#include "platform/audio/AudioSink.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SoundSynth.hpp"
#include "platform/core/GameObject.hpp"
#include "support/WorldFixture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace dz {
namespace {

// Writes down what reaches it, as the sound card would hear it.
class RecordingSink : public AudioSink {
  public:
    struct Call {
        std::string what;
        std::uint64_t voice;
        std::string name;
        float volume;
        bool loop;
        bool worldSound;
    };
    // The list is borrowed, not owned: the sink moves into the AudioSystem, and the test reads the
    // calls through its own vector. That vector must be alive whenever Play or Stop is called.
    explicit RecordingSink(std::vector<Call>& calls) : calls_(&calls) {}
    void Play(std::uint64_t voice, std::string_view name, float volume, bool loop, bool worldSound) override
    {
        calls_->push_back({"play", voice, std::string(name), volume, loop, worldSound});
    }
    // A stop carries nothing but its voice, so the other fields get neutral values; compare only
    // what and voice on such an entry.
    void Stop(std::uint64_t voice) override { calls_->push_back({"stop", voice, "", 0.0f, false, false}); }

  private:
    std::vector<Call>* calls_;
};

class AudioOutputTest : public test::WorldFixture {
  protected:
    // Leaves the clip unset, so the object's name is also the name the sound is reported under.
    AudioSource& Source(const std::string& name, bool loop, bool worldSound)
    {
        auto& source = world.CreateGameObject(name).AddComponent<AudioSource>();
        source.loop = loop;
        source.worldSound = worldSound;
        return source;
    }
    std::vector<RecordingSink::Call> calls;
};

TEST_F(AudioOutputTest, HeadlessThereIsNoSinkAndOnlyInterfaceSoundsAreWritten)
{
    AudioSource& click = Source("Click", false, false);
    AudioSource& shot = Source("Shot", false, true);
    Step();
    EXPECT_EQ(AudioSystem::Of(world).Sink(), nullptr);
    click.Play();
    shot.Play();
    auto sounds = Events("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NE(sounds[0].find(R"("name":"Click")"), std::string::npos) << sounds[0];
    // Both plays count, with or without a sink; a world sound is left out of the timeline but not
    // out of this counter.
    EXPECT_EQ(AudioSystem::Of(world).SoundsPlayed(), 2u);
}

TEST_F(AudioOutputTest, ASinkHearsEverySoundAndTheTimelineStaysTheSame)
{
    // The same plays in a World without a sink and one with: the timelines agree line for line.
    auto play = [](World& w) {
        auto& click = w.CreateGameObject("ButtonClick").AddComponent<AudioSource>();
        click.volume = 0.3f;
        auto& rotor = w.CreateGameObject("Heli").AddComponent<AudioSource>();
        rotor.clip = "Helicopter";
        rotor.loop = true;
        rotor.worldSound = true;
        w.Tick(1.0f / 60.0f);
        click.Play();
        rotor.Play();
        // Only the object is switched off, with no call to Stop, so the stop seen by the sink must
        // come from the deactivation itself.
        rotor.gameObject().SetActive(false);
        w.Tick(1.0f / 60.0f);
    };
    // Its timeline is kept in memory so that its lines can be compared with those of the fixture's
    // World.
    World silent(WorldOptions::Quiet());
    silent.GetTimeline().ToMemory();
    play(silent);
    AudioSystem::Of(world).SetSink(std::make_unique<RecordingSink>(calls));
    play(world);
    EXPECT_EQ(TimelineLines(), silent.GetTimeline().Lines());
    // One event for two plays: the rotor is a world sound, so just the click is written.
    EXPECT_EQ(Events("sound").size(), 1u);

    // Click play, rotor play, rotor stop. The one-shot gets no stop of its own.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].what, "play");
    EXPECT_EQ(calls[0].name, "ButtonClick"); // no clip: the object's name
    EXPECT_FLOAT_EQ(calls[0].volume, 0.3f);
    EXPECT_FALSE(calls[0].loop);
    EXPECT_FALSE(calls[0].worldSound);
    EXPECT_EQ(calls[1].name, "Helicopter");
    EXPECT_TRUE(calls[1].loop);
    EXPECT_TRUE(calls[1].worldSound);
    // A loop needs a voice of its own, since the later stop names the voice and not the sound.
    EXPECT_NE(calls[1].voice, 0u);
    EXPECT_NE(calls[1].voice, calls[0].voice);
    // Switching the object off ends the loop.
    EXPECT_EQ(calls[2].what, "stop");
    EXPECT_EQ(calls[2].voice, calls[1].voice);
}

TEST_F(AudioOutputTest, ALoopPlaysUntilItsSourceStops)
{
    AudioSystem::Of(world).SetSink(std::make_unique<RecordingSink>(calls));
    AudioSource& rotor = Source("Rotor", true, true);
    AudioSource& click = Source("Click", false, false);
    Step();
    click.Play();
    EXPECT_FALSE(click.IsPlaying()); // a one-shot ends by itself
    // Stopping a one-shot sends nothing to the sink, so the list still holds just its play.
    click.Stop();
    ASSERT_EQ(calls.size(), 1u);

    // Each way of ending a loop is a lambda without captures, which converts to this plain
    // function pointer.
    struct Case {
        const char* how;
        void (*stop)(World&, AudioSource&);
    };
    const Case cases[] = {
        {"Stop", [](World&, AudioSource& s) { s.Stop(); }},
        {"disabled", [](World&, AudioSource& s) { s.SetEnabled(false); }},
        {"deactivated", [](World&, AudioSource& s) { s.gameObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The case before may have left the source disabled or its object inactive, so both are
        // switched back on. Clearing the list after that leaves exactly one play and one stop to
        // count.
        rotor.SetEnabled(true);
        rotor.gameObject().SetActive(true);
        calls.clear();
        rotor.Play();
        EXPECT_TRUE(rotor.IsPlaying());
        c.stop(world, rotor);
        EXPECT_FALSE(rotor.IsPlaying());
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1].what, "stop");
        EXPECT_EQ(calls[1].voice, calls[0].voice);
    }

    // Playing a loop again restarts it: the old voice stops first, so two never overlap.
    calls.clear();
    // The last case left the object inactive.
    rotor.gameObject().SetActive(true);
    rotor.SetEnabled(true);
    rotor.Play();
    rotor.Play();
    // Play, stop, play: entry 1 ends the voice of entry 0, and entry 2 is the voice now running.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].what, "stop");
    EXPECT_EQ(calls[1].voice, calls[0].voice);
    // Destroyed: stopped when it goes.
    world.Destroy(rotor.gameObject());
    // The stop is checked after a full step, and it must name the restarted voice from entry 2,
    // not the first one.
    Step();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].what, "stop");
    EXPECT_EQ(calls[3].voice, calls[2].voice);
}

// Gives the loudest sample as a fraction of full scale: 16384 reads as about 0.5, and an empty
// buffer as 0. Samples are widened to int before abs because -32768 has no positive counterpart in
// 16 bits.
double Peak(const std::vector<std::int16_t>& samples)
{
    int peak = 0;
    for (std::int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak / 32767.0;
}

TEST(SoundSynthTest, EveryVoiceIsHeardAndOfItsLength)
{
    struct Case {
        const char* name;
        double minSeconds;
        double maxSeconds;
    };
    // Interface sounds short enough not to blur one press into the next, shots and steps a beat, the rotor a loop.
    const Case cases[] = {
        {"Click", 0.01, 0.1},    {"ButtonClick", 0.01, 0.1}, {"Hover", 0.02, 0.1},    {"MenuStart", 0.3, 1.0},
        {"Shot", 0.1, 0.5},      {"EnemyShot", 0.1, 0.5},    {"Explosion", 0.5, 1.5}, {"Bite", 0.1, 0.5},
        {"Footstep", 0.05, 0.3}, {"Helicopter", 0.5, 2.0},
    };
    // With every listed name checked by HasVoice below, equal counts mean the table covers the
    // whole voice list. A new voice fails here until it gets a row.
    ASSERT_EQ(std::size(cases), VoicedSoundNames().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(HasVoice(c.name));
        SynthesisedSound sound = SynthesiseSound(c.name, 44100);
        EXPECT_TRUE(sound.voiced);
        // Sample count over rate: 4410 samples at 44100 would be 0.1 seconds.
        double seconds = static_cast<double>(sound.samples.size()) / 44100.0;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        // Loud enough to hear, yet well below full scale: the largest sample must lie between 6554
        // and 19987 out of 32767.
        EXPECT_GT(Peak(sound.samples), 0.2);
        EXPECT_LE(Peak(sound.samples), 0.61);
        // Compared as a string_view so that the text is compared; two const char pointers would
        // compare addresses.
        EXPECT_EQ(sound.loops, std::string_view(c.name) == "Helicopter");
        // Made the same on every run.
        EXPECT_EQ(SynthesiseSound(c.name, 44100).samples, sound.samples);
        // At another rate: the same length in time.
        double at22k = static_cast<double>(SynthesiseSound(c.name, 22050).samples.size()) / 22050.0;
        // Lengths are rounded to whole samples at each rate, so a millisecond of slack is allowed,
        // about 22 samples at 22050.
        EXPECT_NEAR(at22k, seconds, 1e-3);
    }
}

TEST(SoundSynthTest, TheRotorLoopsWithoutASeamAndUnknownNamesBeep)
{
    SynthesisedSound rotor = SynthesiseSound("Helicopter", 44100);
    ASSERT_FALSE(rotor.samples.empty());
    // Across the seam the wave moves no more than it does between neighbouring samples elsewhere.
    int seam = std::abs(rotor.samples.front() - rotor.samples.back());
    // The largest jump inside the loop is the measure for the jump from its last sample back to
    // its first.
    int largest = 0;
    for (std::size_t i = 1; i < rotor.samples.size(); ++i) {
        largest = std::max(largest, std::abs(rotor.samples[i] - rotor.samples[i - 1]));
    }
    EXPECT_LE(seam, largest);
    // A fixed limit as well, about 4.6 percent of full scale: a wave with one big jump inside it
    // would make the relative check too easy to pass.
    EXPECT_LT(seam, 1500);

    // A name without a voice still yields audible samples; the voiced flag is what tells the
    // caller it got the fallback.
    SynthesisedSound beep = SynthesiseSound("Thunder", 44100);
    EXPECT_FALSE(beep.voiced);
    EXPECT_FALSE(HasVoice("Thunder"));
    EXPECT_GT(Peak(beep.samples), 0.2);
    // A rate out of range is held in it rather than making nothing or a huge buffer.
    EXPECT_EQ(SynthesiseSound("Click", 0).samples.size(), SynthesiseSound("Click", 8000).samples.size());
    // 1 << 30 still fits in an int, so it arrives as a huge positive rate and is held at the upper
    // limit.
    EXPECT_EQ(SynthesiseSound("Click", 1 << 30).samples.size(), SynthesiseSound("Click", 192000).samples.size());
}

} // namespace
} // namespace dz
