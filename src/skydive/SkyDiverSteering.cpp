/*
 * Turns the player's axes into body rotation and a forward-drive factor, and pushes the rigidbody
 * through jump, free fall and parachute descent. Move leaves the factor in horizontalValue, which
 * both drives read, so steering comes before the drive in a frame. Without a rigidbody no force is
 * added.
 */
#include "skydive/SkyDiverSteering.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/math/Rotation.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "skydive/SkyDiver.hpp"

#include <glm/gtc/quaternion.hpp>

namespace dz {

void SkyDiverSteering::UseInputs()
{
    Input& input = Input::Of(diver_.GetWorld());
    diver_.xInput = input.GetAxisRaw(Input::kHorizontal);
    diver_.yInput = input.GetAxisRaw(Input::kVertical);
    Move(diver_.xInput, diver_.yInput);
}

void SkyDiverSteering::Move(float x, float y)
{
    Transform& body = diver_.transform();
    // Forward input sets the drive directly, pulling back cuts it to 0, and a centred axis keeps a
    // glide of 0.25.
    diver_.horizontalValue = y > 0.0f ? y : (y < 0.0f ? 0.0f : 0.25f);
    diver_.HorizontalAnimation(x);
    float yaw = body.EulerAngles().y;
    // Pitch and roll are absolute, but yaw is added to the current heading, so holding x keeps
    // turning. With tiltAngle 30, x 0.5 and y 1 the target is pitch 30, yaw + 10, roll 15.
    diver_.targetAngle = Transform::FromEuler(glm::vec3(diver_.tiltAngle * y, yaw + 20.0f * x, diver_.tiltAngle * x));
    body.SetRotation(
        glm::slerp(body.Rotation(), diver_.targetAngle, Clamp01(diver_.Time().DeltaTime() * diver_.tiltSpeed)));
}

void SkyDiverSteering::JumpImpulse()
{
    if (Rigidbody* body = diver_.rb.Get()) {
        float mass = Mass();
        body->AddForce(diver_.transform().Forward() * mass * 100.0f * diver_.jumpForce);
        body->AddForce(-diver_.transform().Up() * mass * 10.0f * diver_.jumpForce);
    }
}

void SkyDiverSteering::FreeFallDrive()
{
    if (Rigidbody* body = diver_.rb.Get()) {
        float mass = Mass();
        // For a freeFallExtraForce of 10 and horizontalValue 0.25, this is 0.5 forward per unit of
        // mass against 10 downward.
        body->AddForce(diver_.transform().Forward() * mass * diver_.horizontalValue *
                       (diver_.freeFallExtraForce / 5.0f));
        body->AddForce(-diver_.transform().Up() * mass * diver_.freeFallExtraForce);
    }
}

void SkyDiverSteering::ParachuteDrive(glm::vec3 down)
{
    Rigidbody* body = diver_.rb.Get();
    if (body == nullptr) {
        return;
    }
    float mass = Mass();
    body->AddForce(down * mass * (diver_.isFocusOn ? diver_.verticalSpeed * 0.5f : diver_.verticalSpeed));

    Transform& self = diver_.transform();
    glm::vec3 forward = self.Forward();
    glm::vec3 at = self.Position();
    // Two rays, from the body's position and one up vector above it, so an obstacle at either
    // height stops the forward drive.
    bool blocked = diver_.IsRaycastHitGround(diver_.forwardHitDistance, diver_.hitLayer, at, forward) ||
                   diver_.IsRaycastHitGround(diver_.forwardHitDistance, diver_.hitLayer, at + self.Up(), forward);
    if (blocked) {
        // Against an obstacle the canopy drops instead of pushing on.
        body->useGravity = true;
        return;
    }
    // Undoes the switch made while blocked, so gravity does not add to the descent force once the
    // way is clear.
    if (body->useGravity) {
        body->useGravity = false;
    }
    body->AddForce(forward * mass * diver_.horizontalValue * 5.0f);
}

float SkyDiverSteering::Mass() const
{
    const Rigidbody* body = diver_.rb.Get();
    return body != nullptr ? body->EffectiveMass() : 1.0f;
}

} // namespace dz
