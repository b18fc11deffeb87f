#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace dz {

class Image;

// The boot scene's progress bar: fills in fixed steps over 4.5 s of game time, then opens the scene at build
// index 1. Nothing is measured; the steps only tell the player the game is coming.
class InitialScene : public Component {
  public:
    Ref<Image> loader;

    void Start() override;

  private:
    Sequence Loading();
    void Fill(float amount);
};

} // namespace dz
