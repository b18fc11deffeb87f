/*
 * Holds the fill amount in range and records it on the timeline when it changes.
 */
#include "platform/ui/Image.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

#include <algorithm>
#include <cmath>

namespace dz {

void Image::SetFillAmount(float amount)
{
    if (std::isnan(amount)) {
        GetLog().Warning("Image " + gameObject().Name() + ": fill amount is not a number; ignored");
        return;
    }
    float held = std::clamp(amount, 0.0f, 1.0f);
    // Compared after clamping, so 1.5 on a full bar counts as no change.
    if (held == fillAmount_) {
        return;
    }
    fillAmount_ = held;
    GetWorld().GetTimeline().Record("fill").Str("obj", gameObject().Name()).Float("value", fillAmount_);
}

} // namespace dz
