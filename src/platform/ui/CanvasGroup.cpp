/*
 * Holds a group's opacity in range and answers whether an object may be interacted with or may
 * catch the pointer. Both static queries share one walk from the object up to its root and differ
 * only in the flag they test.
 */
#include "platform/ui/CanvasGroup.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/log/Log.hpp"

#include <algorithm>
#include <cmath>

namespace dz {

void CanvasGroup::SetAlpha(float alpha)
{
    // std::clamp passes a NaN through, so it is caught first.
    if (std::isnan(alpha)) {
        GetLog().Warning("CanvasGroup on " + gameObject().Name() + ": alpha is not a number; ignored");
        return;
    }
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

namespace {
template <class Pred> bool EveryGroupAbove(const GameObject& object, Pred allows)
{
    for (const GameObject* at = &object; at != nullptr; at = at->Parent()) {
        for (const auto& c : at->Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (group != nullptr && !group->IsDestroyed() && group->Enabled() && !allows(*group)) {
                return false;
            }
        }
    }
    // Also the answer when no group is found at all.
    return true;
}
} // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& object)
{
    return EveryGroupAbove(object, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object)
{
    return EveryGroupAbove(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

} // namespace dz
