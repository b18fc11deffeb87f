/*
 * Synthesises a fixed set of short sounds at start and plays them by name through SDL_mixer. Open
 * starts the audio subsystem, opens the device, then turns each mono float buffer into 16-bit
 * stereo and wraps it in a mixer chunk. Play and Loop look names up in that table and leave the
 * mixing to the library. The chunks point into sample vectors held by the Mixer struct, so those
 * vectors must stay untouched until its destructor has halted playback.
 */
#include "platform/render/gl/SoundOut.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace dz {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Mono samples in [-1, 1] as the mixer's interleaved 16-bit stereo.
std::vector<std::int16_t> Stereo(const std::vector<float>& mono)
{
    std::vector<std::int16_t> out;
    out.reserve(mono.size() * 2);
    for (float s : mono) {
        // Clamping comes before the cast because an out-of-range float to int16 conversion is
        // undefined. Full scale is 32000, a little under the 32767 limit, so 0.5 becomes 16000.
        auto v = static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32000.0f);
        out.push_back(v);
        out.push_back(v);
    }
    return out;
}

// seconds of fn(t), t in seconds.
std::vector<float> Make(double seconds, const std::function<double(double)>& fn)
{
    auto n = static_cast<std::size_t>(seconds * SoundOut::kRate);
    std::vector<float> mono(n);
    for (std::size_t i = 0; i < n; ++i) {
        mono[i] = static_cast<float>(fn(static_cast<double>(i) / SoundOut::kRate));
    }
    return mono;
}

// A cheap steady noise: the same every run.
double Noise(std::uint32_t& state)
{
    // Unsigned wraparound is the modulus of this generator. The top 24 bits divided by 2^23 give 0
    // up to just under 2, so the result lies in [-1, 1).
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
}

std::map<std::string, std::vector<float>, std::less<>> Synthesise()
{
    std::map<std::string, std::vector<float>, std::less<>> sounds;
    sounds["Click"] = Make(0.03, [](double t) { return 0.6 * std::sin(2 * kPi * 2000 * t) * std::exp(-t * 150); });
    sounds["Hover"] = Make(0.025, [](double t) { return 0.3 * std::sin(2 * kPi * 1200 * t) * std::exp(-t * 120); });
    sounds["MenuStart"] = Make(0.5, [](double t) {
        // Because f itself grows with t, the phase is 330(t + t²) cycles and the heard pitch is
        // 330(1 + 2t), rising from 330 Hz to 660 Hz at 0.5 s. The min term fades in over the first
        // 25 ms to avoid a click.
        double f = 330.0 * (1.0 + t);
        return 0.4 * std::sin(2 * kPi * f * t) * std::min(1.0, t * 40) * std::exp(-t * 4);
    });
    // One noise state runs on through the sounds below, so reordering them or changing a length
    // alters the noise in the later ones.
    std::uint32_t seed = 12345;
    sounds["Shot"] = Make(0.18, [&seed](double t) { return 0.9 * Noise(seed) * std::exp(-t * 30); });
    sounds["Explosion"] = Make(0.8, [&seed](double t) {
        return 0.9 * (0.6 * Noise(seed) + 0.4 * std::sin(2 * kPi * 50 * t)) * std::exp(-t * 5);
    });
    sounds["Footstep"] = Make(
        0.07, [&seed](double t) { return 0.5 * (std::sin(2 * kPi * 90 * t) + 0.3 * Noise(seed)) * std::exp(-t * 60); });
    // Half a second of engine whine under four blade beats, so that it loops without a seam.
    sounds["Helicopter"] = Make(0.5, [&seed](double t) {
        double beat = 0.5 + 0.5 * std::cos(2 * kPi * 8 * t);
        return 0.35 * (0.7 * Noise(seed) * beat * beat + 0.3 * std::sin(2 * kPi * 120 * t));
    });
    sounds["Tone"] = Make(0.05, [](double t) { return 0.3 * std::sin(2 * kPi * 660 * t) * std::exp(-t * 60); });
    return sounds;
}

} // namespace

struct SoundOut::Mixer {
    bool audio = false;
    bool opened = false;
    struct Sound {
        std::vector<std::int16_t> samples;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<std::string, Sound, std::less<>> sounds;
    std::map<std::string, int, std::less<>> loops;

    ~Mixer()
    {
        // The flags let a half-finished Open unwind only what it started. Channels halt before
        // their chunks are freed, and the sample vectors outlive this body because members are
        // destroyed after it.
        if (opened) {
            Mix_HaltChannel(-1);
            for (auto& [name, sound] : sounds) {
                Mix_FreeChunk(sound.chunk);
            }
            Mix_CloseAudio();
        }
        if (audio) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    Sound* Find(std::string_view name)
    {
        auto it = sounds.find(name);
        if (it == sounds.end()) {
            it = sounds.find("Tone");
        }
        return it == sounds.end() ? nullptr : &it->second;
    }
};

std::unique_ptr<SoundOut> SoundOut::Open(std::string& error)
{
    auto mixer = std::make_unique<Mixer>();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    mixer->audio = true;
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        return nullptr;
    }
    mixer->opened = true;
    Mix_AllocateChannels(16);
    for (auto& [name, mono] : Synthesise()) {
        Mixer::Sound& sound = mixer->sounds[name];
        sound.samples = Stereo(mono);
        // The chunk borrows the samples without copying or converting them, so Stereo's layout and
        // the format passed to Mix_OpenAudio must change together.
        sound.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.samples.data()),
                                        static_cast<Uint32>(sound.samples.size() * sizeof(std::int16_t)));
        if (sound.chunk == nullptr) {
            error = std::string("the mixer took no sound: ") + Mix_GetError();
            return nullptr;
        }
    }
    return std::unique_ptr<SoundOut>(new SoundOut(std::move(mixer)));
}

SoundOut::SoundOut(std::unique_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}

// Defined here, where Mixer is a complete type, as unique_ptr needs to delete it.
SoundOut::~SoundOut() = default;

int SoundOut::Sounds() const
{
    return static_cast<int>(mixer_->sounds.size());
}

namespace {

int MixVolume(float volume)
{
    // NaN and both infinities become silence. Negatives are held to 0, since Mix_Volume treats -1
    // as a query; 0.5 gives 64 of 128.
    float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

} // namespace

void SoundOut::Play(std::string_view name, float volume)
{
    Mixer::Sound* sound = mixer_->Find(name);
    if (sound == nullptr) {
        return;
    }
    int channel = Mix_PlayChannel(-1, sound->chunk, 0);
    // With all 16 channels busy the play is dropped and not counted. Volume stays with a channel,
    // so it is set on every play.
    if (channel >= 0) {
        Mix_Volume(channel, MixVolume(volume));
        ++started_;
    }
}

void SoundOut::Loop(std::string_view name, bool on, float volume)
{
    auto playing = mixer_->loops.find(name);
    // A running loop is halted even when on is true, so a repeated call restarts the sound at the
    // new volume.
    if (playing != mixer_->loops.end()) {
        Mix_HaltChannel(playing->second);
        mixer_->loops.erase(playing);
    }
    Mixer::Sound* sound = on ? mixer_->Find(name) : nullptr;
    if (sound == nullptr) {
        return;
    }
    int channel = Mix_PlayChannel(-1, sound->chunk, -1);
    if (channel >= 0) {
        Mix_Volume(channel, MixVolume(volume));
        // Stored under the requested name even when Find fell back to "Tone", so the same name
        // stops it later.
        mixer_->loops.emplace(std::string(name), channel);
        ++started_;
    }
}

} // namespace dz
