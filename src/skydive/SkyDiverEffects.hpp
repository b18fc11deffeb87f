#pragma once

#include "platform/time/Sequence.hpp"

namespace dz {

class SkyDiver;

// What the dive shows besides the camera: the speed-lines effect of free fall and the parachute model, which
// grows open and hides again at touch-down. Owned by the SkyDiver, whose `flayerEffect`, `parachuteTransform`
// and growth fields (`startScale`, `endScale`, `tempTime`) it works on; its sequence runs as the skydiver's.
class SkyDiverEffects {
  public:
    explicit SkyDiverEffects(SkyDiver& diver) : diver_(diver) {}

    void FlayerEffect(bool isEffect);
    Sequence ScaleParachute();
    void ShowParachute(bool isShown);

  private:
    SkyDiver& diver_;
};

} // namespace dz
