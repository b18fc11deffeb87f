#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

// A sound made from a voice, ready for a sound card.
struct SynthesisedSound {
    // Mono, signed 16-bit, at the rate asked for.
    std::vector<std::int16_t> samples;
    // Made to be played round and round without a click at the seam.
    bool loops = false;
    // False for the beep that stands in for a name without a voice of its own.
    bool voiced = true;
};

// The game's sounds, made at start from short waveforms rather than read from files: each name the game plays
// with the recipe of its waveform (built of the blocks in Waveforms.hpp). The game fills one and hands it to
// its sound card; the engine knows no sound's name. Every name the table lacks gets a plain beep, so a sound
// added to the game is heard before it has a voice. A value: copied with the sound card that makes from it.
class VoiceTable {
  public:
    // The samples of a voice at a rate; the same rate must give the same samples on every run.
    using Recipe = std::function<std::vector<std::int16_t>(int rate)>;

    // A voice under name; loops for one made to play round and round. A name already in the table keeps its
    // first voice, and an empty recipe is not taken; false says so.
    bool Add(std::string name, Recipe recipe, bool loops = false);

    bool Has(std::string_view name) const;
    // The names with a voice, in the order they were added.
    std::vector<std::string_view> Names() const;

    // The sound of name at rate; a rate below 8000 or above 192000 is held in that range.
    SynthesisedSound Synthesise(std::string_view name, int rate) const;

  private:
    struct Voice {
        std::string name;
        Recipe recipe;
        bool loops = false;
    };
    const Voice* Find(std::string_view name) const;
    std::vector<Voice> voices_;
};

} // namespace dz
