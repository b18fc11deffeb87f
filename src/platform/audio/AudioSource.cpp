#include "platform/audio/AudioSource.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/core/GameObject.hpp"

#include <algorithm>
#include <cmath>

namespace dz {

void AudioSource::Play()
{
    if (!IsActiveAndEnabled()) {
        GetLog().Warning("AudioSource on " + gameObject().Name() + " is not active; not played");
        return;
    }
    ++plays_;
    if (mute) {
        return;
    }
    Stop();
    float level = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    SoundRequest sound{clip.empty() ? gameObject().Name() : clip, level, loop, worldSound};
    std::uint64_t voice = AudioSystem::Of(GetWorld()).Output(sound);
    if (loop) {
        voice_ = voice;
    }
}

void AudioSource::Stop()
{
    if (voice_ == 0) {
        return;
    }
    // Looked up, not made: a source stopping as its World closes finds no audio left to stop.
    if (AudioSystem* audio = GetWorld().GetService<AudioSystem>()) {
        audio->Stop(voice_);
    }
    voice_ = 0;
}

} // namespace dz
