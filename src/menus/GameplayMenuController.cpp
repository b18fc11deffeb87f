#include "menus/GameplayMenuController.hpp"

#include "boot/PrefKeys.hpp"
#include "menus/BrightnessEffect.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/World.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Slider.hpp"

namespace dz {

void GameplayMenuController::Start()
{
    GetBrightness();
    GetContrast();
    GetSounds();
}

// Each restore goes through the slider, which clamps a stored value outside its range, and is stored back
// clamped.
void GameplayMenuController::GetBrightness()
{
    if (Slider* slider = BrightnessSlider.Get()) {
        slider->SetValue(Prefs().GetFloat(keys::kBrightnessValue, keys::kDefaultBrightness));
    }
    SetBrightness();
}

void GameplayMenuController::GetContrast()
{
    if (Slider* slider = ContrastSlider.Get()) {
        slider->SetValue(Prefs().GetFloat(keys::kContrastValue, keys::kDefaultContrast));
    }
    SetContrast();
}

void GameplayMenuController::GetSounds()
{
    if (Slider* slider = SoundSlider.Get()) {
        slider->SetValue(Prefs().GetFloat(keys::kSoundsValue, keys::kDefaultSounds));
    }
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
