#pragma once

#include "platform/core/Ref.hpp"
#include "platform/core/World.hpp"

#include <cstdint>
#include <functional>
#include <string_view>

namespace dz {

class SoundPlayer;

// The audio output of one World, and the record of which sound player is the live one. A World service
// (AudioSystem::Of). Headless it opens no audio device: a sound played is a "sound" line on the timeline.
class AudioSystem : public WorldService {
  public:
    static AudioSystem& Of(World& world);
    explicit AudioSystem(World& world) : world_(&world) {}

    // Hears every sound sent: a window's speakers. Headless there is none.
    using Sink = std::function<void(std::string_view name, float volume)>;

    // Sends one sound to the output at volume (0 to 1).
    void Output(std::string_view name, float volume);
    void SetSink(Sink sink) { sink_ = std::move(sink); }
    std::uint64_t SoundsPlayed() const { return played_; }
    // The volume of the last sound sent; 0 before any.
    float LastVolume() const { return lastVolume_; }

    SoundPlayer* LiveSoundPlayer() const;
    void SetLiveSoundPlayer(SoundPlayer* player);

  private:
    World* world_;
    Ref<SoundPlayer> soundPlayer_;
    std::uint64_t played_ = 0;
    float lastVolume_ = 0.0f;
    Sink sink_;
};

} // namespace dz
