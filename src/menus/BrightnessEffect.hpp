#pragma once

#include "platform/effects/ImageEffect.hpp"

namespace dz {

// The menu camera's brightness and contrast: hands its two values to the shader every drawn frame. Owned by the
// camera's object; both start at 1 with each scene until the settings screen restores the stored ones.
class BrightnessEffect : public ImageEffect {
  public:
    float _Brightness = 1.0f;
    float _Contrast = 1.0f;

    void SetBrightness(float value) { _Brightness = value; }
    void SetContrast(float value) { _Contrast = value; }

  protected:
    void OnRenderImage() override;
};

} // namespace dz
