#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace dz {

// The game's sounds, made at start from short waveforms rather than read from files: the interface's click,
// hover blip and menu chime, the player's shot, grenade and footstep, the enemies' shots and bites, the helicopter's
// rotor. Every other name gets a plain beep, so a sound added to the game is heard before it has a voice.
struct SynthesisedSound {
    // Mono, signed 16-bit, at the rate asked for.
    std::vector<std::int16_t> samples;
    // Made to be played round and round without a click at the seam (the rotor).
    bool loops = false;
    // False for the beep that stands in for a name without a voice of its own.
    bool voiced = true;
};

// The names that have a voice of their own.
const std::vector<std::string_view>& VoicedSoundNames();
bool HasVoice(std::string_view name);

// The same name and rate give the same samples on every run: the noise comes from a fixed-seed generator.
// A rate below 8000 or above 192000 is held in that range.
SynthesisedSound SynthesiseSound(std::string_view name, int rate);

} // namespace dz
