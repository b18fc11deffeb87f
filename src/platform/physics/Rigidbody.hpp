#pragma once

#include "platform/core/Component.hpp"

#include <glm/vec3.hpp>
#include <optional>

namespace dz {

struct BodyProxy;

// How AddForce changes a body's motion.
enum class ForceMode {
    // Continuous, in newtons: summed until the next fixed step, applied over that one step, then cleared.
    Force,
    // Continuous, in m/s², whatever the mass: summed and applied like Force.
    Acceleration,
    // At once, in N·s: the velocity changes by impulse / mass.
    Impulse,
    // At once, in m/s, whatever the mass.
    VelocityChange,
};

// Makes its object a rigid body of the World's physics: the colliders on the object and on its children
// (down to the next Rigidbody) move with it. A dynamic body is moved by gravity, forces and contacts, and
// writes its object's world position and rotation after every fixed step; setting the object's transform
// teleports it, velocity kept. A kinematic body follows its transform, pushes dynamic bodies and ignores
// forces. Owned by its object; the Physics service keeps the simulated state while it is enabled.
//
// Settings are read at every fixed step. Switching to kinematic stops the body where its transform is; on
// switching back it starts at rest. Drag is linear: each step velocity *= 1 / (1 + drag * dt), and then
// that step's forces and gravity are added.
class Rigidbody final : public Component {
  public:
    // Kilograms; a value that is not a positive number is refused with a log line and 1 is used.
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;

    // World velocity in m/s, as of the last fixed step and the changes made since; zero while kinematic.
    glm::vec3 Velocity() const;
    // Ignored while kinematic.
    void SetVelocity(const glm::vec3& velocity);
    // Ignored while kinematic; a force that is not finite is refused with a log line.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Puts the body at a world position at the start of the next fixed step; a kinematic body sweeps there,
    // pushing what is in the way, a dynamic one is teleported.
    void MovePosition(const glm::vec3& position);
    // A dynamic body at rest for a while sleeps: it is left out of the simulation, which costs nothing for it,
    // until something wakes it: a force or a velocity, a move, a change of its settings, a moving body touching
    // it, or a solid at or under it moved, changed or gone. A kinematic body never sleeps.
    bool IsSleeping() const;

    // The mass the simulation uses: `mass`, or 1 when that is not a positive number.
    float EffectiveMass() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics;
    bool AcceptsMotion(const glm::vec3& value, const char* what) const;

    BodyProxy* proxy_ = nullptr;
    glm::vec3 velocity_{0.0f};
    glm::vec3 force_{0.0f};
    bool velocitySet_ = false;
    std::optional<glm::vec3> move_;
};

} // namespace dz
