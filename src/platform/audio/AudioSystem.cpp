/*
 * Gives each World one audio service, made on first use, that counts and numbers sounds, records
 * those of the interface and passes every sound on to the sink when one is attached.
 */
#include "platform/audio/AudioSystem.hpp"

#include "platform/audio/AudioSink.hpp"
#include "platform/audio/SoundPlayer.hpp"

#include <utility>

namespace dz {

AudioSystem& AudioSystem::Of(World& world)
{
    if (AudioSystem* audio = world.GetService<AudioSystem>()) {
        return *audio;
    }
    return world.AddService<AudioSystem>(world);
}

AudioSystem::AudioSystem(World& world) : world_(&world) {}

AudioSystem::~AudioSystem() = default;

SoundPlayer* AudioSystem::LiveSoundPlayer() const
{
    return soundPlayer_.Get();
}

void AudioSystem::SetLiveSoundPlayer(SoundPlayer* player)
{
    soundPlayer_ = Ref<SoundPlayer>(player);
}

void AudioSystem::SetSink(std::unique_ptr<AudioSink> sink)
{
    sink_ = std::move(sink);
}

void AudioSystem::Output(std::string_view name, float volume)
{
    Output(SoundRequest{name, volume});
}

std::uint64_t AudioSystem::Output(const SoundRequest& sound)
{
    ++played_;
    lastVolume_ = sound.volume;
    // Incremented before use, so the first voice is 1 and 0 stays free to mean no voice. Numbers
    // are given without a sink too, so callers can treat the voice alike in both cases.
    std::uint64_t voice = ++lastVoice_;
    if (!sound.worldSound) {
        world_->GetTimeline().Record("sound").Str("name", sound.name);
    }
    if (sink_) {
        sink_->Play(voice, sound.name, sound.volume, sound.loop, sound.worldSound);
    }
    return voice;
}

void AudioSystem::Stop(std::uint64_t voice)
{
    if (sink_ && voice != 0) {
        sink_->Stop(voice);
    }
}

} // namespace dz
