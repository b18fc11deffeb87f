#pragma once

#include <cstdint>
#include <string_view>

namespace dz {

// Where a World's sounds are heard: a sound card in the window, nothing at all headless. The AudioSystem hands
// each sound it plays to its sink, if it has one; a sink never writes the timeline, so a run sounds or stays
// silent without changing what it records.
class AudioSink {
  public:
    virtual ~AudioSink() = default;

    // Starts a sound by name at volume (0 to 1). A looping one plays until Stop(voice); voice is the number the
    // AudioSystem gave it, never 0. worldSound marks the sounds of the scene (shots, steps, the rotor) apart from
    // the interface's, which already carry the player's volume setting.
    virtual void Play(std::uint64_t voice, std::string_view name, float volume, bool loop, bool worldSound) = 0;
    // Stops a voice; one already ended or never started is ignored.
    virtual void Stop(std::uint64_t voice) = 0;
};

} // namespace dz
