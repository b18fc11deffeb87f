#include "platform/kit/Walker.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/RaycastHit.hpp"
#include "platform/time/GameClock.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace dz {

void Walker::Awake()
{
    Input& input = Input::Of(GetWorld());
    input.DeclareAxis(kLookX);
    input.DeclareAxis(kLookY);
}

void Walker::Update()
{
    float dt = Time().DeltaTime();
    stamina += (sprinting ? -staminaDrain : staminaRegain) * dt;
    stamina = std::clamp(stamina, 0.0f, maxStamina);
    if (stamina <= 0) {
        sprinting = false;
    }

    Input& input = Input::Of(GetWorld());
    float look = input.GetAxisRaw(kLookX);
    if (look != 0.0f) {
        transform().Rotate({0.0f, look * lookSpeed * dt, 0.0f});
    }
    pitch = std::clamp(pitch + input.GetAxisRaw(kLookY) * lookSpeed * dt, -maxPitch, maxPitch);
    if (GameObject* eyes = view.Get()) {
        // A positive angle about x tips the view down; the pitch counts up as positive.
        eyes->transform().SetLocalEulerAngles({-pitch, 0.0f, 0.0f});
    }
    glm::vec3 forward = transform().Forward();
    forward.y = 0;
    glm::vec3 right = transform().Right();
    right.y = 0;
    glm::vec3 move = forward * input.GetAxisRaw("Vertical") + right * input.GetAxisRaw("Horizontal");
    float length = glm::length(move);
    if (length < 1e-4f) {
        return;
    }
    if (length > 1.0f) {
        move /= length;
    }
    glm::vec3 step = move * Speed() * dt;
    Physics& physics = Physics::Of(GetWorld());
    glm::vec3 at = transform().Position();
    // Walls stop the step; the ray runs at knee height so kerbs and ramps do not. Against a wall the player
    // slides along it, as a player expects, by keeping the part of the step the wall does not stop.
    glm::vec3 knee = at + glm::vec3(0, 0.5f, 0);
    auto blocked = [&](const glm::vec3& s) {
        float reach = glm::length(s);
        RaycastHit hit;
        return reach > 1e-6f && physics.Raycast(knee, s / reach, reach + bodyRadius, groundMask, hit);
    };
    if (blocked(step)) {
        glm::vec3 alongX(step.x, 0, 0);
        glm::vec3 alongZ(0, 0, step.z);
        if (!blocked(alongX) && std::fabs(step.x) > 1e-6f) {
            step = alongX;
        } else if (!blocked(alongZ) && std::fabs(step.z) > 1e-6f) {
            step = alongZ;
        } else {
            return;
        }
    }
    glm::vec3 next = at + step;
    RaycastHit ground;
    if (physics.Raycast(next + glm::vec3(0, 1.0f, 0), {0, -1, 0}, 3.0f, groundMask, ground)) {
        next.y = ground.point.y;
    }
    transform().SetPosition(next);
    stride_ += glm::length(glm::vec2(step.x, step.z));
    if (stepLength > 0.0f && stride_ >= stepLength) {
        stride_ = std::fmod(stride_, stepLength);
        if (!stepSound.empty()) {
            AudioSystem::Of(GetWorld()).Output(SoundRequest{stepSound, 0.6f, false, true});
        }
    }
}

} // namespace dz
