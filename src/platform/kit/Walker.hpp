#pragma once

#include "platform/core/Component.hpp"

namespace dz {

// The first-person player's legs: walking speed and the stamina that sprinting spends and rest restores.
// On the player's object, next to FirstPersonPlayer.
class Walker : public Component {
  public:
    float walkSpeed = 5.0f;
    float sprintSpeed = 8.0f;
    float maxStamina = 100.0f;
    float stamina = 100.0f;
    // Stamina spent a second while sprinting, and regained a second otherwise.
    float staminaDrain = 20.0f;
    float staminaRegain = 10.0f;
    bool sprinting = false;

    float StaminaFraction() const { return maxStamina > 0 ? stamina / maxStamina : 0.0f; }
    float Speed() const { return sprinting && stamina > 0 ? sprintSpeed : walkSpeed; }

    void Update() override;
};

} // namespace dz
