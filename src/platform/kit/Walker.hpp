#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/physics/LayerMask.hpp"

#include <string>
#include <string_view>

namespace dz {

class GameObject;

// The first-person player's legs: moves it on the ground from the "Horizontal" and "Vertical" axes, turns it
// with the "LookX" axis, keeps it on the ground and out of walls, and keeps the stamina that sprinting spends.
// On the player's object, next to FirstPersonPlayer.
class Walker : public Component {
  public:
    // The look axes it declares, for whatever drives them.
    static constexpr std::string_view kLookX = "LookX";
    static constexpr std::string_view kLookY = "LookY";
    float walkSpeed = 5.0f;
    float sprintSpeed = 8.0f;
    float maxStamina = 100.0f;
    float stamina = 100.0f;
    // Stamina spent a second while sprinting, and regained a second otherwise.
    float staminaDrain = 20.0f;
    float staminaRegain = 10.0f;
    bool sprinting = false;
    // Degrees a second at full look input.
    float lookSpeed = 120.0f;
    // What counts as ground and as a wall.
    LayerMask groundMask = LayerMask::Everything();
    float bodyRadius = 0.4f;
    // The view's pitch in degrees, up positive, turned by the "LookY" axis; shots follow it.
    float pitch = 0.0f;
    float maxPitch = 60.0f;
    // A footstep sound every stepLength metres walked (a world sound), named by the game; an empty name walks
    // silently.
    float stepLength = 1.6f;
    std::string stepSound;
    // The eyes (the first-person camera's object): tilted to the pitch, so the view looks where shots go.
    Ref<GameObject> view;

    float StaminaFraction() const { return maxStamina > 0 ? stamina / maxStamina : 0.0f; }
    float Speed() const { return sprinting && stamina > 0 ? sprintSpeed : walkSpeed; }

    void Awake() override;
    void Update() override;

  private:
    // Metres walked since the last footstep.
    float stride_ = 0.0f;
};

} // namespace dz
