#pragma once

#include "platform/core/Ref.hpp"
#include "platform/core/World.hpp"

#include <cstdint>
#include <memory>
#include <string_view>

namespace dz {

class AudioSink;
class SoundPlayer;

// One sound to play: its name, its level (0 to 1), whether it loops until stopped, and whether it is a sound of
// the scene (shots, steps, the rotor) rather than of the interface.
struct SoundRequest {
    std::string_view name;
    float volume = 1.0f;
    bool loop = false;
    bool worldSound = false;
};

// The audio output of one World, and the record of which sound player is the live one. A World service
// (AudioSystem::Of). Headless it has no sink and opens no audio device: an interface sound played is a "sound"
// line on the timeline, a world sound leaves no trace. The window attaches a sink that makes them heard; the
// timeline is the same with or without one.
class AudioSystem : public WorldService {
  public:
    // The sound player and sources.
    static constexpr ServiceOrder kServiceOrder{60};

    static AudioSystem& Of(World& world);
    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Sends one sound to the output at volume (0 to 1).
    void Output(std::string_view name, float volume);
    // Sends one sound to the output and gives the voice it plays on (never 0), for Stop. Only interface sounds are
    // written on the timeline: world sounds come many a second and say nothing the game's own lines do not.
    std::uint64_t Output(const SoundRequest& sound);
    // Ends a voice (a loop); one already ended is ignored.
    void Stop(std::uint64_t voice);
    std::uint64_t SoundsPlayed() const { return played_; }
    // The volume of the last sound sent; 0 before any.
    float LastVolume() const { return lastVolume_; }

    // Where the sounds are heard; none (the default) keeps the World silent.
    void SetSink(std::unique_ptr<AudioSink> sink);
    AudioSink* Sink() const { return sink_.get(); }

    SoundPlayer* LiveSoundPlayer() const;
    void SetLiveSoundPlayer(SoundPlayer* player);

  private:
    World* world_;
    Ref<SoundPlayer> soundPlayer_;
    std::unique_ptr<AudioSink> sink_;
    std::uint64_t played_ = 0;
    std::uint64_t lastVoice_ = 0;
    float lastVolume_ = 0.0f;
};

} // namespace dz
