#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

#include <string_view>

namespace dz {

class BrightnessEffect;
class Slider;

// The gameplay options screen: brightness, contrast and sound volume, each restored from the store when the
// scene starts, applied at once and stored again on every change. Owned by the screen's object.
class GameplayMenuController : public Component {
  public:
    Ref<BrightnessEffect> _BrightnessEffect;
    Ref<Slider> BrightnessSlider;
    Ref<Slider> ContrastSlider;
    Ref<Slider> SoundSlider;

    void Start() override;

    void GetBrightness();
    void GetContrast();
    void GetSounds();
    void SetBrightness();
    void SetContrast();
    void SetSounds();

  private:
    void Restore(Slider* slider, std::string_view key, float fallback);
};

} // namespace dz
