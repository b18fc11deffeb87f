/*
 * Applies the starting poses of an interface element each time it is enabled. OnEnable walks the
 * entries in order, remembers each by kind, sets its initial vector at once and schedules the
 * matching animate method after startingWait. With two entries of one kind, the later one
 * overwrites both the remembered entry and the pose.
 */
#include "progression/TweenerUI.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace dz {

void TweenerUI::OnEnable()
{
    for (const Tweens& entry : tweens) {
        switch (entry.tweenType) {
        case TweenType::position:
            currentPositionTween = entry;
            if (auto* rect = GetComponent<RectTransform>()) {
                // Just x and y are used; an anchored position has no depth.
                rect->anchoredPosition = {entry.initialVector.x, entry.initialVector.y};
            }
            Invoke(&TweenerUI::animatePosition, entry.startingWait);
            break;
        case TweenType::rotation:
            currentRotationTween = entry;
            transform().SetLocalEulerAngles(entry.initialVector);
            Invoke(&TweenerUI::animateRotation, entry.startingWait);
            break;
        case TweenType::scale:
            currentScalingTween = entry;
            transform().SetLocalScale(entry.initialVector);
            Invoke(&TweenerUI::animateScaling, entry.startingWait);
            break;
        }
    }
}

void TweenerUI::animatePosition() {}
void TweenerUI::animateRotation() {}
void TweenerUI::animateScaling() {}

} // namespace dz
