#pragma once

#include "platform/core/Component.hpp"

namespace dz {

// A particle effect (the glow over a closed loot box, sparks, smoke). Owned by its object; it plays while its
// object is active. Headless there are no particles to draw, so the object's activation is the whole effect.
class ParticleEffect : public Component {
  public:
    bool Playing() const { return IsActiveAndEnabled(); }
};

} // namespace dz
