#pragma once

#include "platform/core/Ref.hpp"

#include <functional>
#include <string>
#include <vector>

namespace dz {

class CanvasGroup;
class GameObject;

// One named state of an animator and what entering it does to the scene: objects shown or hidden, canvas group
// opacities set, and named callbacks (animation events), each at a time into the state (0 = on entry). Owned by
// its Animator; built by the scene, which is how screens change. Targets are held weakly: one destroyed since
// is skipped.
class AnimatorState {
  public:
    struct Effect {
        float at;
        std::string name;
        std::function<void()> apply;
    };

    explicit AnimatorState(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    AnimatorState& Show(Ref<GameObject> object, float atSeconds = 0.0f);
    AnimatorState& Hide(Ref<GameObject> object, float atSeconds = 0.0f);
    AnimatorState& SetAlpha(Ref<CanvasGroup> group, float alpha, float atSeconds = 0.0f);
    // An animation event: calls callback when the state has run atSeconds.
    AnimatorState& Event(std::string name, std::function<void()> callback, float atSeconds = 0.0f);

    // In the order they fall due; effects at the same time keep the order they were added in.
    const std::vector<Effect>& Effects() const { return effects_; }

  private:
    AnimatorState& Add(float at, std::string name, std::function<void()> apply);

    std::string name_;
    std::vector<Effect> effects_;
};

} // namespace dz
