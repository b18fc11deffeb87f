#include "hud/HitFlash.hpp"

#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/time/GameClock.hpp"
#include "platform/ui/EdgeGlow.hpp"

#include <algorithm>

namespace dz {

void HitFlash::OnEnable()
{
    // Damage taken while the HUD was hidden (the pause menu, the dive) is old news by the time it shows again.
    seen_ = false;
    left_ = 0.0f;
    Show();
}

void HitFlash::LateUpdate()
{
    FirstPersonPlayer* player = Player.Get();
    if (player == nullptr) {
        return;
    }
    if (seen_ && player->hitPoints < lastHitPoints_) {
        left_ = flashTime;
    }
    lastHitPoints_ = player->hitPoints;
    seen_ = true;
    Show();
    // Fades on the unscaled frame time, so a pause that stops the match does not hold the flash on the screen.
    left_ = std::max(0.0f, left_ - Time().UnscaledDeltaTime());
}

float HitFlash::Level() const
{
    return flashTime > 0.0f ? strength * std::clamp(left_ / flashTime, 0.0f, 1.0f) : 0.0f;
}

void HitFlash::Show()
{
    if (EdgeGlow* g = glow.Get()) {
        g->color = {0.85f, 0.05f, 0.05f, Level()};
    }
}

} // namespace dz
