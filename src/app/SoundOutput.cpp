/*
 * Connects a World's AudioSystem to a mixer output when the build has DZ_HAVE_SOUND and the output
 * opens; on either failure it returns false before touching the sink.
 */
#include "app/SoundOutput.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/core/World.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "shared/PrefKeys.hpp"

#include <memory>
#include <ostream>
#include <string>
#include <utility>

#ifdef DZ_HAVE_SOUND
#include "content/Voices.hpp"
#include "platform/audio/mixer/MixerOutput.hpp"
#endif

namespace dz::app {

bool AttachMixerOutput(World& world, std::ostream& err)
{
#ifdef DZ_HAVE_SOUND
    std::string problem;
    std::unique_ptr<MixerOutput> output = MixerOutput::Open(content::GameVoices(), problem);
    if (!output) {
        err << "dropzone play: no sound (" << problem << "); playing on silent\n";
        return false;
    }
    // Read at every play: the volume slider may move at any moment.
    output->SetWorldLevel([&world] { return world.Prefs().GetFloat(keys::kSoundsValue, keys::kDefaultSounds); });
    // The sink goes in last, with its level callback already set. That callback holds world by
    // reference, so the output must not ask for a level once the World is gone.
    AudioSystem::Of(world).SetSink(std::move(output));
    return true;
#else
    (void)world;
    err << "dropzone play: no sound (this build has no SDL2_mixer: libsdl2-mixer-dev); playing on silent\n";
    return false;
#endif
}

} // namespace dz::app
