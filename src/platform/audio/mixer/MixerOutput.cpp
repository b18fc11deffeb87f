/*
 * Plays named sounds through SDL_mixer from chunks synthesised once and kept by name. Open brings
 * up SDL audio, the device and the channels, then makes a chunk for each name in the table. Play
 * finds or makes the chunk, starts it on a free channel and notes the voice number there, which
 * Stop later uses to find the channel again. The destructor undoes Open's steps in reverse.
 */
#include "platform/audio/mixer/MixerOutput.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace dz {

namespace {

constexpr int kRate = 44100;
constexpr int kOutChannels = 2;
// About 23 ms a buffer at 44.1 kHz: a click is heard within a frame or two of its press.
constexpr int kBufferFrames = 1024;

// The mixer is one per process: a second output would share, and then close, the first one's device.
bool gOpen = false;

} // namespace

std::unique_ptr<MixerOutput> MixerOutput::Open(VoiceTable voices, std::string& error)
{
    if (gOpen) {
        error = "another sound output is open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // No changes allowed: SDL converts to the device, so the chunks are made in one known format.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kOutChannels, kBufferFrames, nullptr, 0) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device's real rate and channel count are read back because the chunks are built to match
    // them, not the constants asked for.
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1 || rate <= 0) {
        error = "the audio device did not take 16-bit samples";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    // Set only once nothing further can return an error; from here the destructor is what clears
    // it.
    gOpen = true;
    std::unique_ptr<MixerOutput> output(new MixerOutput(std::move(voices), rate, channels));
    // Synthesised now, so that a voice's first play in the game doesn't have to wait for it.
    for (std::string_view name : output->voices_.Names()) {
        output->SoundFor(name);
    }
    return output;
}

MixerOutput::MixerOutput(VoiceTable voices, int rate, int channels)
    : voices_(std::move(voices)), rate_(rate), outChannels_(channels),
      channelVoice_(static_cast<std::size_t>(kChannels), 0)
{
}

MixerOutput::~MixerOutput()
{
    // Playback must end before the chunks and the sample buffers they point to go away, and the
    // chunks are freed while the mixer is still open.
    Mix_HaltChannel(-1);
    for (auto& entry : sounds_) {
        // The samples are ours (QuickLoad_RAW borrows them); the chunk's own record is the mixer's.
        Mix_FreeChunk(entry.second.chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

MixerOutput::Sound& MixerOutput::SoundFor(std::string_view name)
{
    auto found = sounds_.find(std::string(name));
    if (found != sounds_.end()) {
        return found->second;
    }
    SynthesisedSound made = voices_.Synthesise(name, rate_);
    Sound sound;
    sound.frames.reserve(made.samples.size() * static_cast<std::size_t>(outChannels_));
    // Each mono sample is repeated for every output channel: 0.03 s at 44100 is 1323 samples, so
    // stereo holds 2646 values, or 5292 bytes.
    for (std::int16_t sample : made.samples) {
        sound.frames.insert(sound.frames.end(), static_cast<std::size_t>(outChannels_), sample);
    }
    auto bytes = sound.frames.size() * sizeof(std::int16_t);
    // A sound with no samples, or too long for the mixer's 32-bit length, keeps a null chunk; it
    // is still stored, and Play passes over it.
    if (!sound.frames.empty() && bytes <= std::numeric_limits<Uint32>::max()) {
        sound.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.frames.data()), static_cast<Uint32>(bytes));
    }
    // The map's nodes stay put, and so do the vectors' buffers when the Sound is moved into it.
    return sounds_.emplace(std::string(name), std::move(sound)).first->second;
}

int MixerOutput::MixVolume(float level)
{
    if (std::isnan(level)) {
        return 0;
    }
    // A level of 0.5 gives 64 of the mixer's 128.
    return static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void MixerOutput::Play(std::uint64_t voice, std::string_view name, float volume, bool loop, bool worldSound)
{
    Sound& sound = SoundFor(name);
    if (sound.chunk == nullptr) {
        return;
    }
    float level = volume;
    if (worldSound && worldLevel_) {
        level *= worldLevel_();
    }
    // The first -1 asks for any free channel; as the loop count, -1 repeats without end and 0
    // plays once.
    int channel = Mix_PlayChannel(-1, sound.chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        return;
    }
    // Volume belongs to the channel and outlasts the sound, so it is set at every play, or the
    // previous sound's level would carry over.
    Mix_Volume(channel, MixVolume(level));
    channelVoice_[static_cast<std::size_t>(channel)] = voice;
}

void MixerOutput::Stop(std::uint64_t voice)
{
    int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        channelVoice_[static_cast<std::size_t>(channel)] = 0;
    }
}

const Mix_Chunk* MixerOutput::ChunkOf(std::string_view name) const
{
    auto found = sounds_.find(std::string(name));
    return found == sounds_.end() ? nullptr : found->second.chunk;
}

double MixerOutput::SecondsOf(std::string_view name) const
{
    const Mix_Chunk* chunk = ChunkOf(name);
    if (chunk == nullptr) {
        return 0.0;
    }
    // The length counts bytes over all channels: 5292 bytes in stereo are 1323 frames, 0.03 s at
    // 44100.
    auto frames = static_cast<double>(chunk->alen) / (sizeof(std::int16_t) * static_cast<double>(outChannels_));
    return frames / rate_;
}

int MixerOutput::ChannelOf(std::uint64_t voice) const
{
    if (voice == 0) {
        return -1;
    }
    for (int channel = 0; channel < kChannels; ++channel) {
        // A sound that ends by itself leaves its number behind, so the channel must also still be
        // playing to count.
        if (channelVoice_[static_cast<std::size_t>(channel)] == voice && Mix_Playing(channel) != 0) {
            return channel;
        }
    }
    return -1;
}

int MixerOutput::ChannelVolume(int channel) const
{
    // A volume of -1 asks the mixer for the current value without changing it.
    return channel < 0 || channel >= kChannels ? 0 : Mix_Volume(channel, -1);
}

const Mix_Chunk* MixerOutput::ChannelChunk(int channel) const
{
    return channel < 0 || channel >= kChannels ? nullptr : Mix_GetChunk(channel);
}

int MixerOutput::ChannelsPlaying() const
{
    return Mix_Playing(-1);
}

} // namespace dz
