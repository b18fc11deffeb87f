#pragma once

#include "platform/audio/AudioSink.hpp"
#include "platform/audio/VoiceTable.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace dz {

// The sound card of dropzone play, through SDL2_mixer: every voice of the game's table is made at start into a
// chunk of its own (a name the table lacks, as its beep, when first played), and each sound played starts that chunk on
// a free channel at the sound's volume. One at a time in a process: the mixer has one device. Owned by the World's
// AudioSystem.
class MixerOutput : public AudioSink {
  public:
    // The number of channels sounds can play on at once; a sound that finds none free is dropped.
    static constexpr int kChannels = 32;

    // Opens the audio device (SDL_AUDIODRIVER picks the driver; "dummy" plays to nothing) and makes the sounds
    // of voices. nullptr, with the reason in error, when no device opens or another output is open.
    static std::unique_ptr<MixerOutput> Open(VoiceTable voices, std::string& error);
    ~MixerOutput() override;
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    void Play(std::uint64_t voice, std::string_view name, float volume, bool loop, bool worldSound) override;
    void Stop(std::uint64_t voice) override;

    // The level world sounds are played at on top of their own: the player's volume setting. 1 when unset.
    void SetWorldLevel(std::function<float()> level) { worldLevel_ = std::move(level); }

    // The mixer's volume (0 to 128) for a level of 0 to 1; outside that range, or not a number, is held in it.
    static int MixVolume(float level);

    // What tests and a curious player may ask: the chunk made for a name (nullptr for one never played nor
    // made), its length in seconds, the channel a voice plays on (-1 when it has ended) and the volume and
    // chunk of a channel.
    const Mix_Chunk* ChunkOf(std::string_view name) const;
    double SecondsOf(std::string_view name) const;
    int ChannelOf(std::uint64_t voice) const;
    int ChannelVolume(int channel) const;
    const Mix_Chunk* ChannelChunk(int channel) const;
    int ChannelsPlaying() const;
    int Rate() const { return rate_; }

  private:
    struct Sound {
        std::vector<std::int16_t> frames;
        Mix_Chunk* chunk = nullptr;
    };

    MixerOutput(VoiceTable voices, int rate, int channels);
    Sound& SoundFor(std::string_view name);

    VoiceTable voices_;
    int rate_;
    int outChannels_;
    std::unordered_map<std::string, Sound> sounds_;
    // The voice last started on each channel, to stop a loop without stopping what took its channel since.
    std::vector<std::uint64_t> channelVoice_;
    std::function<float()> worldLevel_;
};

} // namespace dz
