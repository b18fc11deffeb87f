#include "menus/GameplayMenuController.hpp"

#include "menus/BrightnessEffect.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/World.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Slider.hpp"
#include "shared/PrefKeys.hpp"

#include <cmath>
#include <string>

namespace dz {

void GameplayMenuController::Start()
{
    GetBrightness();
    GetContrast();
    GetSounds();
}

// Each restore goes through the slider, which clamps a stored value outside its range, and is stored back
// clamped. A stored value that is not a number would leave the slider wherever it stood (its range's low end on
// a fresh screen, a dark picture or silence) and be stored over with that: it reads as the default instead.
void GameplayMenuController::Restore(Slider* slider, std::string_view key, float fallback)
{
    if (slider == nullptr) {
        return;
    }
    float value = Prefs().GetFloat(key, fallback);
    if (std::isnan(value)) {
        GetLog().Warning("The stored " + std::string(key) + " is not a number; using " + std::to_string(fallback));
        value = fallback;
    }
    slider->SetValue(value);
}

void GameplayMenuController::GetBrightness()
{
    Restore(BrightnessSlider.Get(), keys::kBrightnessValue, keys::kDefaultBrightness);
    SetBrightness();
}

void GameplayMenuController::GetContrast()
{
    Restore(ContrastSlider.Get(), keys::kContrastValue, keys::kDefaultContrast);
    SetContrast();
}

void GameplayMenuController::GetSounds()
{
    Restore(SoundSlider.Get(), keys::kSoundsValue, keys::kDefaultSounds);
    SetSounds();
}

void GameplayMenuController::SetBrightness()
{
    Slider* slider = BrightnessSlider.Get();
    if (slider == nullptr) {
        return;
    }
    if (BrightnessEffect* effect = _BrightnessEffect.Get()) {
        effect->_Brightness = slider->Value();
    }
    Prefs().SetFloat(keys::kBrightnessValue, slider->Value());
}

void GameplayMenuController::SetContrast()
{
    Slider* slider = ContrastSlider.Get();
    if (slider == nullptr) {
        return;
    }
    if (BrightnessEffect* effect = _BrightnessEffect.Get()) {
        effect->_Contrast = slider->Value();
    }
    Prefs().SetFloat(keys::kContrastValue, slider->Value());
}

void GameplayMenuController::SetSounds()
{
    SoundPlayer* sounds = SoundPlayer::Instance(GetWorld());
    Slider* slider = SoundSlider.Get();
    if (sounds == nullptr || slider == nullptr) {
        return;
    }
    float volume = slider->Value();
    for (SoundPlayer::Sound& sound : sounds->Sounds()) {
        if (AudioSource* source = sound.source.Get()) {
            source->volume = volume;
        }
        sound.volume = volume;
    }
    Prefs().SetFloat(keys::kSoundsValue, volume);
}

} // namespace dz
