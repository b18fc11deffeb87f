/*
 * Moves a canvas group's alpha toward a target, one step per frame. SetAlpha only records the
 * request; Update carries it out and clears isFading on arrival.
 */
#include "shared/FadeInOut.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/math/SmoothDamp.hpp"
#include "platform/time/GameClock.hpp"
#include "platform/ui/CanvasGroup.hpp"

#include <cmath>

namespace dz {

void FadeInOut::Awake()
{
    canvasGroup = GetComponent<CanvasGroup>();
}

void FadeInOut::Start()
{
    CanvasGroup* group = canvasGroup.Get();
    if (useStart && group != nullptr) {
        // Applies the target at once, with no fade, and lets input through whatever the alpha.
        group->SetAlpha(targetAlpha);
        group->blocksRaycasts = false;
    }
}

void FadeInOut::Update()
{
    CanvasGroup* group = canvasGroup.Get();
    if (!isFading || group == nullptr) {
        return;
    }
    float alpha = SmoothDamp(group->Alpha(), targetAlpha, currentVelocity, timeToFade, Time().DeltaTime());
    group->SetAlpha(alpha);
    // Smoothing closes in on the target ever more slowly, so near enough ends it: at target 1,
    // 0.991 becomes 1.
    if (std::fabs(alpha - targetAlpha) < 0.01f) {
        group->SetAlpha(targetAlpha);
        isFading = false;
        // Only a full cover blocks input; a part-way target leaves blocking as it was.
        if (targetAlpha == 1.0f) {
            group->blocksRaycasts = true;
        } else if (targetAlpha == 0.0f) {
            group->blocksRaycasts = false;
        }
    }
}

void FadeInOut::SetAlpha(float val, float tVal)
{
    // Called mid-fade, this redirects from the alpha reached so far.
    timeToFade = tVal;
    targetAlpha = val;
    isFading = true;
}

} // namespace dz
