/*
 * Turns a sound's name and a sample rate into 16-bit samples by running the recipe stored under
 * that name. Adding, asking and synthesising all go through one linear search for the exact name,
 * which is what keeps names unique. Samples aren't kept here, so each call runs the recipe again.
 */
#include "platform/audio/VoiceTable.hpp"

#include "platform/audio/Waveforms.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dz {

namespace {

// What a name without a voice sounds like.
std::vector<std::int16_t> Beep(int rate)
{
    return wave::Render(rate, 0.15, [](double t) {
        return wave::Attack(t, 0.005) * wave::Decay(t, 0.08) * 0.6 * std::sin(wave::kTwoPi * 880.0 * t);
    });
}

} // namespace

bool VoiceTable::Add(std::string name, Recipe recipe, bool loops)
{
    if (!recipe || Find(name) != nullptr) {
        return false;
    }
    voices_.push_back(Voice{std::move(name), std::move(recipe), loops});
    return true;
}

const VoiceTable::Voice* VoiceTable::Find(std::string_view name) const
{
    // The pointer returned leads into voices_, so it holds only until the next Add, which may move
    // the elements.
    auto found = std::find_if(voices_.begin(), voices_.end(), [name](const Voice& v) { return v.name == name; });
    return found == voices_.end() ? nullptr : &*found;
}

bool VoiceTable::Has(std::string_view name) const
{
    return Find(name) != nullptr;
}

std::vector<std::string_view> VoiceTable::Names() const
{
    std::vector<std::string_view> names;
    names.reserve(voices_.size());
    for (const Voice& voice : voices_) {
        // These views borrow the table's own strings: use them before the table is changed or
        // destroyed.
        names.emplace_back(voice.name);
    }
    return names;
}

SynthesisedSound VoiceTable::Synthesise(std::string_view name, int rate) const
{
    rate = std::clamp(rate, 8000, 192000);
    SynthesisedSound sound;
    const Voice* voice = Find(name);
    if (voice == nullptr) {
        sound.samples = Beep(rate);
        sound.voiced = false;
        return sound;
    }
    sound.samples = voice->recipe(rate);
    sound.loops = voice->loops;
    return sound;
}

} // namespace dz
