#pragma once

#include "platform/core/Component.hpp"

namespace dz {

class World;

// A view into the scene. Owned by its object; headless it draws nothing, but it is where full-screen effects
// and the camera's own animator live, and the views find "the main camera" through it.
class Camera : public Component {
  public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60.0f;

    // The first active and enabled camera whose object is tagged "MainCamera", or nullptr.
    static Camera* Main(World& world);
};

} // namespace dz
