/*
 * Looks up the main camera afresh on each call, so a changed tag or enabled flag counts from the
 * next one.
 */
#include "platform/camera/Camera.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

#include <vector>

namespace dz {

Camera* Camera::Main(World& world)
{
    std::vector<Camera*> cameras;
    world.FindObjectsOfType(cameras);
    for (Camera* c : cameras) {
        if (c->Enabled() && c->gameObject().CompareTag(kMainCameraTag)) {
            return c;
        }
    }
    return nullptr;
}

} // namespace dz
