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
    float level = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    AudioSystem::Of(GetWorld()).Output(clip.empty() ? gameObject().Name() : clip, level);
}

} // namespace dz
