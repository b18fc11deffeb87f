#pragma once

#include "platform/core/Component.hpp"

namespace dz {

// A test object that moves in its own space from the two movement axes, to try the touch controls in a scene.
class SimpleCube : public Component {
  public:
    // Units a second at full input.
    float moveSpeed = 5.0f;
    // Kept for the scene; nothing reads it.
    float jumpLimit = 5.0f;

    void Update() override;
};

} // namespace dz
