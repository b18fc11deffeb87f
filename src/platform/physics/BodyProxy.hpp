#pragma once

#include "platform/physics/TransformWatch.hpp"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

class btCollisionShape;
class btRigidBody;

namespace dz {

class Rigidbody;
struct ColliderProxy;

// The Physics service's record of one Rigidbody from its OnEnable to its OnDisable: the solids it carries,
// the settings and pose last given to Bullet, and the Bullet body. Owned by the service.
struct BodyProxy {
    BodyProxy();
    ~BodyProxy();
    BodyProxy(const BodyProxy&) = delete;
    BodyProxy& operator=(const BodyProxy&) = delete;

    Rigidbody* rigidbody = nullptr; // valid while this record exists: it ends in the Rigidbody's OnDisable
    std::uint32_t slot = 0;

    std::vector<ColliderProxy*> solids; // in serial order, the order of the compound's children
    bool shapeDirty = true;

    TransformWatch watch;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    // The settings as last applied, and the raw values last checked (bit patterns, so a bad one logs once).
    bool kinematic = false;
    bool useGravity = true;
    bool freezeRotation = false;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    float dampingStep = 0.0f;
    std::uint64_t gravityVersion = 0;
    bool configured = false;
    std::uint32_t checkedMass = ~0u;
    std::uint32_t checkedDrag = ~0u;
    std::uint32_t checkedAngularDrag = ~0u;
    int group = 0;

    std::unique_ptr<btCollisionShape> shape;
    // Shapes of solids that left the body, still children of its compound until the next rebuild.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
};

} // namespace dz
