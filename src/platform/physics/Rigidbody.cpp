/*
 * Collects what callers ask of a body between fixed steps and keeps it in members that Physics, a
 * friend, can reach. Velocity changes land in velocity_ at once and raise velocitySet_, forces add
 * up in force_, and a move waits in move_. Enabling attaches the body to its World's physics,
 * disabling detaches it.
 */
#include "platform/physics/Rigidbody.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Physics.hpp"

#include <cmath>
#include <string>

namespace dz {

glm::vec3 Rigidbody::Velocity() const
{
    return isKinematic ? glm::vec3(0.0f) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity)
{
    if (isKinematic || !AcceptsMotion(velocity, "velocity")) {
        return;
    }
    velocity_ = velocity;
    velocitySet_ = true;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode)
{
    if (isKinematic || !AcceptsMotion(force, "force")) {
        return;
    }
    switch (mode) {
    case ForceMode::Force: force_ += force; break;
    // Scaled by the mass at the time of the call, so both continuous modes share one sum: 3 m/s²
    // on 2 kg adds 6 N.
    case ForceMode::Acceleration: force_ += force * EffectiveMass(); break;
    case ForceMode::Impulse:
        velocity_ += force / EffectiveMass();
        velocitySet_ = true;
        break;
    case ForceMode::VelocityChange:
        velocity_ += force;
        velocitySet_ = true;
        break;
    }
}

void Rigidbody::MovePosition(const glm::vec3& position)
{
    if (AcceptsMotion(position, "position")) {
        // Accepted while kinematic too; a later call replaces a waiting one.
        move_ = position;
    }
}

bool Rigidbody::IsSleeping() const
{
    const Physics* physics = proxy_ != nullptr ? GetWorld().GetService<Physics>() : nullptr;
    return physics != nullptr && physics->Sleeping(*proxy_);
}

float Rigidbody::EffectiveMass() const
{
    // Never zero, so the impulse division is defined.
    return std::isfinite(mass) && mass > 0.0f ? mass : 1.0f;
}

bool Rigidbody::AcceptsMotion(const glm::vec3& value, const char* what) const
{
    if (std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z)) {
        return true;
    }
    GetLog().Warning(std::string("Rigidbody ") + what + " is not a finite vector; ignored: " + gameObject().Name());
    return false;
}

void Rigidbody::OnEnable()
{
    Physics::Of(GetWorld()).Attach(*this);
}

void Rigidbody::OnDisable()
{
    // Without a physics service there is nothing to leave.
    if (Physics* physics = GetWorld().GetService<Physics>()) {
        physics->Detach(*this);
    }
}

} // namespace dz
