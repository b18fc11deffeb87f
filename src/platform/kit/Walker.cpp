#include "platform/kit/Walker.hpp"

#include "platform/time/GameClock.hpp"

#include <algorithm>

namespace dz {

void Walker::Update()
{
    float dt = Time().DeltaTime();
    stamina += (sprinting ? -staminaDrain : staminaRegain) * dt;
    stamina = std::clamp(stamina, 0.0f, maxStamina);
    if (stamina <= 0) {
        sprinting = false;
    }
}

} // namespace dz
