#include "platform/audio/AudioSystem.hpp"

#include "platform/audio/SoundPlayer.hpp"

namespace dz {

AudioSystem& AudioSystem::Of(World& world)
{
    if (AudioSystem* audio = world.GetService<AudioSystem>()) {
        return *audio;
    }
    return world.AddService<AudioSystem>(world);
}

SoundPlayer* AudioSystem::LiveSoundPlayer() const
{
    return soundPlayer_.Get();
}

void AudioSystem::SetLiveSoundPlayer(SoundPlayer* player)
{
    soundPlayer_ = Ref<SoundPlayer>(player);
}

void AudioSystem::Output(std::string_view name, float volume)
{
    ++played_;
    lastVolume_ = volume;
    world_->GetTimeline().Record("sound").Str("name", name);
    if (sink_) {
        sink_(name, volume);
    }
}

} // namespace dz
