/*
 * Builds the effect list that an Animator plays through. Each builder method wraps its action in a
 * closure and passes it to Add, which keeps the list sorted by time and returns the state for
 * chaining. Weak targets are resolved when the effect runs, not when it is added.
 */
#include "platform/anim/AnimatorState.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/ui/CanvasGroup.hpp"

#include <algorithm>
#include <cmath>

namespace dz {

AnimatorState& AnimatorState::Show(Ref<GameObject> object, float atSeconds)
{
    return Add(atSeconds, "show", [object] {
        if (GameObject* o = object.Get()) {
            o->SetActive(true);
        }
    });
}

AnimatorState& AnimatorState::Hide(Ref<GameObject> object, float atSeconds)
{
    return Add(atSeconds, "hide", [object] {
        if (GameObject* o = object.Get()) {
            o->SetActive(false);
        }
    });
}

AnimatorState& AnimatorState::SetAlpha(Ref<CanvasGroup> group, float alpha, float atSeconds)
{
    return Add(atSeconds, "alpha", [group, alpha] {
        if (CanvasGroup* g = group.Get()) {
            g->SetAlpha(alpha);
        }
    });
}

AnimatorState& AnimatorState::Event(std::string name, std::function<void()> callback, float atSeconds)
{
    return Add(atSeconds, std::move(name), std::move(callback));
}

AnimatorState& AnimatorState::Add(float at, std::string name, std::function<void()> apply)
{
    // An empty callback is dropped here, because calling an empty std::function throws.
    if (!apply) {
        return *this;
    }
    // A time that is not a number or lies before the entry counts as the entry itself.
    float when = std::isnan(at) ? 0.0f : std::max(at, 0.0f);
    // Finds the first effect strictly later than the new one. With times 0, 0.5 and 1, another 0.5
    // goes in before the 1, behind its equal.
    auto after =
        std::upper_bound(effects_.begin(), effects_.end(), when, [](float t, const Effect& e) { return t < e.at; });
    effects_.insert(after, Effect{when, std::move(name), std::move(apply)});
    return *this;
}

} // namespace dz
