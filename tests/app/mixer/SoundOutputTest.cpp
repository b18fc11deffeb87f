#include "app/SoundOutput.hpp"
#include "app/Simulate.hpp"
#include "content/Voices.hpp"
#include "platform/audio/AudioSink.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/mixer/MixerOutput.hpp"
#include "platform/core/World.hpp"
#include "shared/PrefKeys.hpp"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace dz {
namespace {

// Plays to SDL's "dummy" driver: no sound card, no sound, but the mixer runs as it would.
TEST(SoundOutputTest, NoDeviceMeansSilentPlay)
{
    // No driver that opens: one warning line, no sink, and the game plays on.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    World other(WorldOptions::Quiet());
    std::ostringstream err;
    EXPECT_FALSE(app::AttachMixerOutput(other, err));
    EXPECT_EQ(AudioSystem::Of(other).Sink(), nullptr);
    std::string said = err.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("playing on silent"), std::string::npos) << said;
    AudioSystem::Of(other).Output("Click", 1.0f);

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(app::AttachMixerOutput(other, err));
    EXPECT_NE(AudioSystem::Of(other).Sink(), nullptr);
}

// Writes down every name the game plays, and passes it on to the mixer.
class NameSink : public AudioSink {
  public:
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
        ASSERT_EQ(app::RunSimulate(options, silent, err), app::kExitOk) << err.str();
        std::size_t open = 0;
        options.setUp = [&](World& world) { AudioSystem::Of(world).SetSink(std::make_unique<NameSink>(names, loops)); };
        // The rotor is long stopped once the player is on the ground.
        options.atEnd = [&](World& world) {
            open = static_cast<NameSink*>(AudioSystem::Of(world).Sink())->open_.size();
        };
        std::ostringstream heard;
        ASSERT_EQ(app::RunSimulate(options, heard, err), app::kExitOk) << err.str();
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
    for (const std::string& name : names) {
        EXPECT_TRUE(content::GameVoices().Has(name)) << name << " is played but has no voice of its own";
    }
    EXPECT_EQ(loops, std::set<std::string>{"Helicopter"});
}

} // namespace
} // namespace dz
