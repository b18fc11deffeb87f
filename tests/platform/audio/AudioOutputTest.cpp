/*
 * Follows a sound from AudioSource::Play to the sink and to the timeline. The audio system takes
 * ownership of the RecordingSink, so the sink writes into the fixture's calls vector, where the
 * test can still read what arrived. A play and its stop are matched by their voice number. Sounds
 * marked as world sounds reach the sink but are not written to the timeline, which has to read the
 * same with or without a sink.
 */
#include "platform/audio/AudioSink.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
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
    // One record serves both kinds of call. For a stop just what and voice carry meaning; the
    // other fields are left empty.
    struct Call {
        std::string what;
        std::uint64_t voice;
        std::string name;
        float volume;
        bool loop;
        bool worldSound;
    };
    explicit RecordingSink(std::vector<Call>& calls) : calls_(&calls) {}
    void Play(std::uint64_t voice, std::string_view name, float volume, bool loop, bool worldSound) override
    {
        // The name arrives as a view, which may not outlive the call, so it is copied into a
        // string.
        calls_->push_back({"play", voice, std::string(name), volume, loop, worldSound});
    }
    void Stop(std::uint64_t voice) override { calls_->push_back({"stop", voice, "", 0.0f, false, false}); }

  private:
    std::vector<Call>* calls_;
};

class AudioOutputTest : public test::WorldFixture {
  protected:
    // Sets no clip, so the object's name is also the name the sound is played under.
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
    // The counter takes in both plays, although the world sound left no line in the timeline.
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
        // A fixed tick gives both worlds the same times, which a line-for-line comparison needs.
        w.Tick(1.0f / 60.0f);
        click.Play();
        rotor.Play();
        rotor.gameObject().SetActive(false);
        w.Tick(1.0f / 60.0f);
    };
    World silent(WorldOptions::Quiet());
    silent.GetTimeline().ToMemory();
    play(silent);
    AudioSystem::Of(world).SetSink(std::make_unique<RecordingSink>(calls));
    play(world);
    EXPECT_EQ(TimelineLines(), silent.GetTimeline().Lines());
    // The rotor is a world sound, so the button's click is the one line written.
    EXPECT_EQ(Events("sound").size(), 1u);

    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].what, "play");
    EXPECT_EQ(calls[0].name, "ButtonClick"); // no clip: the object's name
    EXPECT_FLOAT_EQ(calls[0].volume, 0.3f);
    EXPECT_FALSE(calls[0].loop);
    EXPECT_FALSE(calls[0].worldSound);
    EXPECT_EQ(calls[1].name, "Helicopter");
    EXPECT_TRUE(calls[1].loop);
    EXPECT_TRUE(calls[1].worldSound);
    // The loop needs a voice of its own, not 0 and not the click's, so that the stop can be tied
    // to it.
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
    click.Stop();
    // Stopping a one-shot that has already ended sends nothing on, so the play is still the one
    // call.
    ASSERT_EQ(calls.size(), 1u);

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
        // Undoes the case before: "disabled" leaves the component off and "deactivated" leaves the
        // object off. The calls are cleared after that, so calls[0] is this case's play and
        // calls[1] its stop.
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
    // The last case in the table left the object switched off, so it is switched on again first.
    rotor.gameObject().SetActive(true);
    rotor.SetEnabled(true);
    rotor.Play();
    rotor.Play();
    // The order is play, stop, play, and the stop carries the first play's voice.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].what, "stop");
    EXPECT_EQ(calls[1].voice, calls[0].voice);
    // Destroyed: stopped when it goes.
    world.Destroy(rotor.gameObject());
    Step();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].what, "stop");
    // The voice stopped is that of the second play, the one still sounding when the object was
    // destroyed.
    EXPECT_EQ(calls[3].voice, calls[2].voice);
}

} // namespace
} // namespace dz
