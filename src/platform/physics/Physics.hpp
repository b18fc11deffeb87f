#pragma once

#include "platform/core/World.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/physics/RaycastHit.hpp"

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace dz {

class Collider;
class Rigidbody;
class SolidSpace;
class TriggerSpace;
class WorldShape;
struct BodyProxy;
struct ColliderProxy;
struct TriggerEvent;

// The rigid-body physics of one World, on Bullet: gravity, bodies, colliders, trigger volumes and ray casts.
// A service owned by its World (Physics::Of(world)); colliders and bodies join it when they are enabled on an
// active object and leave when disabled, deactivated or destroyed. Which overlaps report: see Collider.
//
// Each fixed step, after the components' FixedUpdate: pending MovePosition calls are carried out; everything
// the simulation reads from the scene is brought up to date (static and kinematic colliders follow their
// transforms, a dynamic body whose transform was set is teleported, settings and sizes are read again);
// Bullet steps once by the fixed step; dynamic bodies write their transforms; then trigger enter and leave
// callbacks are delivered for the overlaps that began or ended at this step, leaves first.
//
// Ray casts see colliders where the last fixed step left them, as in mainstream engines, so a cast costs the
// same however many colliders move; colliders and bodies enabled, disabled or destroyed since count at once.
// SyncTransforms() brings in what was moved, turned or resized since the last step, for the rare cast that
// must see it.
//
// Callbacks go to every component of both colliders' objects (disabled components too, so that a component
// that switched itself off still hears its leave), but not to a side whose collider has gone away meanwhile.
// A collider that stops taking part (its object deactivated, the collider disabled, it or its object
// destroyed, or it turned into level geometry) ends its overlaps: the other side gets OnTriggerExit at the next
// fixed step, or, when the collider is destroyed before one runs, while it is being destroyed at the end of
// the frame; the departing side gets nothing. Coming back counts as entering again.
//
// Same inputs, same results: one thread, one Bullet step per fixed step, records kept in a fixed order.
class Physics final : public WorldService {
  public:
    // Fixed steps and triggers.
    static constexpr ServiceOrder kServiceOrder{70};

    static Physics& Of(World& world);

    explicit Physics(World& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    static glm::vec3 DefaultGravity() { return {0.0f, -9.81f, 0.0f}; }
    const glm::vec3& Gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& gravity);

    // The nearest collider on a layer in layerMask that the ray meets within maxDistance, triggers only when
    // asked. A ray that starts inside a collider does not hit that collider. A direction that is not a
    // non-zero finite vector is refused with a log line; maxDistance is capped at kMaxRayDistance.
    static constexpr float kMaxRayDistance = 1.0e5f;
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask layerMask,
                 RaycastHit& out, bool hitTriggers = false);
    // Ray casts from now on see every collider where its transform is now, until things move again.
    void SyncTransforms();

    // Fixed steps run so far; the step a callback comes in is this count during the callback.
    std::uint64_t StepCount() const { return steps_; }
    // Pairs of colliders overlapping as of the last step, for figures and tests.
    std::size_t OverlapCount() const;

    void OnFixedStep() override;

  private:
    friend class Collider;
    friend class Rigidbody;

    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void ColliderDestroyed(Collider& collider);
    void Attach(Rigidbody& rigidbody);
    void Detach(Rigidbody& rigidbody);

    void Sync(bool applyMoves);
    void Poll(ColliderProxy& proxy);
    void Place(ColliderProxy& proxy);
    // The collider's world shape, brought up to date, with a warning when its placement turned bad.
    const WorldShape& ShapeOf(ColliderProxy& proxy);
    // Brings the shape up to date; true when the placement has just turned bad and a warning is due.
    bool RefreshShape(ColliderProxy& proxy);
    BodyProxy* FindBody(const Collider& collider, int& depth) const;
    void SyncBody(BodyProxy& body);
    void PushMotion();
    void WriteBack();
    void RefreshTriggers();
    void Deliver(std::vector<TriggerEvent>& events);
    void Warn(const GameObject& object, const char* problem);
    bool Sleeping(const BodyProxy& body) const;

    World* world_;
    glm::vec3 gravity_;
    std::uint64_t gravityVersion_ = 1;
    std::uint64_t steps_ = 0;
    std::uint32_t nextSerial_ = 1;
    bool membersChanged_ = true; // colliders or bodies joined, or a body left, since the last Sync
    std::vector<std::unique_ptr<ColliderProxy>> colliders_; // by slot; empty slots are reused lowest last
    std::vector<std::uint32_t> freeColliders_;
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    std::vector<std::uint32_t> freeBodies_;
    std::unique_ptr<SolidSpace> solids_;
    std::unique_ptr<TriggerSpace> triggers_;
    std::vector<TriggerEvent> batch_;
    // Filled by Sync for the rest of the step: triggers to place after the bodies moved, in slot order, and the
    // bodies that Bullet moves, in slot order.
    std::vector<ColliderProxy*> lateTriggers_;
    std::vector<BodyProxy*> steppedBodies_;
};

} // namespace dz
