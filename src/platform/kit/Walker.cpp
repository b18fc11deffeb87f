#include "platform/kit/Walker.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/RaycastHit.hpp"
#include "platform/time/GameClock.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

namespace dz {

void Walker::Awake()
{
    Input& input = Input::Of(GetWorld());
    input.DeclareAxis("LookX");
    input.DeclareAxis("LookY");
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
    float look = input.GetAxisRaw("LookX");
    if (look != 0.0f) {
        transform().Rotate({0.0f, look * lookSpeed * dt, 0.0f});
    }
    pitch = std::clamp(pitch + input.GetAxisRaw("LookY") * lookSpeed * dt, -maxPitch, maxPitch);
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
    RaycastHit hit;
    // Walls stop the step; the ray runs at knee height so kerbs and ramps do not.
    glm::vec3 knee = at + glm::vec3(0, 0.5f, 0);
    float stepLength = glm::length(step);
    if (physics.Raycast(knee, step / stepLength, stepLength + bodyRadius, groundMask, hit)) {
        return;
    }
    glm::vec3 next = at + step;
    if (physics.Raycast(next + glm::vec3(0, 1.0f, 0), {0, -1, 0}, 3.0f, groundMask, hit)) {
        next.y = hit.point.y;
    }
    transform().SetPosition(next);
}

} // namespace dz
