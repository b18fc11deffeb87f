#pragma once

#include <glm/vec3.hpp>

namespace dz {

class SkyDiver;

// How the skydiver is driven through the air: the jump impulse, the free-fall drive, and under the parachute
// the player's two axes turned into tilt and forward drive, the descent and the stop against obstacles. Forces
// are continuous and added once a frame, scaled by the body's mass. Owned by the SkyDiver, whose steering and
// force fields (`jumpForce`, `freeFallExtraForce`, `verticalSpeed`, `tiltAngle`, ...) it reads and writes.
class SkyDiverSteering {
  public:
    explicit SkyDiverSteering(SkyDiver& diver) : diver_(diver) {}

    void UseInputs();
    void Move(float x, float y);

    void JumpImpulse();
    // Gravity stays off for the whole dive: these forces are the fall.
    void FreeFallDrive();
    // Under the parachute, after the steering: down is the skydiver's down as the ground ray was cast.
    void ParachuteDrive(glm::vec3 down);

  private:
    float Mass() const;

    SkyDiver& diver_;
};

} // namespace dz
