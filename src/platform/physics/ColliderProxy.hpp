#pragma once

#include "platform/physics/TransformWatch.hpp"
#include "platform/physics/WorldShape.hpp"

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionObject;
class btCollisionShape;
struct btDbvtNode;

namespace dz {

class Collider;
class GameObject;
struct BodyProxy;

// Which part of the simulation a collider takes part in. Triggers and solids on a body sit in the trigger
// space; solids take part in Bullet's dynamics and ray casts, statics as objects of their own, body solids as
// children of their body's compound shape.
enum class ColliderRole : std::uint8_t { Unplaced, Trigger, BodySolid, StaticSolid };

// The Physics service's record of one collider from its OnEnable to its OnDisable: where it sits, what it
// was seen as at the last look, and the Bullet and trigger-space objects made for it. Owned by the service.
struct alignas(64) ColliderProxy {
    ColliderProxy();
    ~ColliderProxy();
    ColliderProxy(const ColliderProxy&) = delete;
    ColliderProxy& operator=(const ColliderProxy&) = delete;

    // What the trigger space reads of a member and of each neighbour, every step for each that moves, first
    // and together: with thousands of units walking, each record read costs a trip to memory per cache line.
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    ColliderRole role = ColliderRole::Unplaced;
    bool moved = false;
    bool processed = false;
    bool large = false;
    bool resting = false;          // the leaf is in the tree of members at rest
    std::uint32_t serial = 0;      // unique per enable, orders pairs and events
    std::uint32_t activeIndex = 0; // else its entry in the list of moving members
    std::uint32_t largeIndex = 0;
    BodyProxy* body = nullptr;
    // Trigger space: a leaf of one of its trees, or for a very large volume an entry of its short list.
    btDbvtNode* leaf = nullptr;
    Collider* collider = nullptr;       // valid while this record exists: it ends in the collider's OnDisable
    const GameObject* object = nullptr; // the collider's, which it never leaves
    std::vector<ColliderProxy*> near;   // tree members whose boxes in the tree overlap this one's
    std::vector<std::uint32_t> pairs;

    WorldShape shape;

    std::uint32_t slot = 0;
    int bodyDepth = 0; // parents between the collider's object and its body's object
    bool rebind = true;
    bool wasTrigger = false;

    TransformWatch watch;
    WorldShape::Params params;
    bool paramsValid = true;
    // Move on with every change of the collider's world geometry, and of its placement on its body.
    std::uint64_t stamp = 1;
    std::uint64_t relativeStamp = 1;
    std::uint64_t triggerStamp = 0;

    std::uint64_t shapeStamp = 0;
    bool shapeFinite = false;
    bool placementWarningDue = false; // turned bad while being placed early; reported at its usual point
    // What the shape was last made from, so that a move of a root object alone only moves it.
    std::uint64_t paramsVersion = 0;
    std::uint64_t shapeParamsVersion = ~std::uint64_t{0};
    bool shapeFromRoot = false;
    glm::quat shapeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 shapeScale{1.0f};

    // Bullet.
    std::unique_ptr<btCollisionShape> solidShape;
    std::unique_ptr<btCollisionObject> staticObject;
    std::uint64_t solidStamp = 0;
    int layer = -1;
};

} // namespace dz
