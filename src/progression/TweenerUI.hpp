#pragma once

#include "platform/core/Component.hpp"

#include <glm/vec3.hpp>
#include <optional>
#include <vector>

namespace dz {

enum class TweenType { position = 0, rotation = 1, scale = 2 };

// One entry pose of an interface element (designer data). finalVector and speed are carried for the scene's
// animators; nothing here reads them.
struct Tweens {
    glm::vec3 initialVector{0.0f};
    glm::vec3 finalVector{0.0f};
    float speed = 0.1f;
    float startingWait = 0.0f;
    TweenType tweenType = TweenType::position;
};

// Puts an interface element into its designed starting position, rotation or scale whenever it is shown; the
// element stays there unless an animator of the scene moves it. Owned by the element's object.
class TweenerUI : public Component {
  public:
    std::vector<Tweens> tweens;
    // The last entry of each kind met when the element was last shown.
    std::optional<Tweens> currentPositionTween;
    std::optional<Tweens> currentRotationTween;
    std::optional<Tweens> currentScalingTween;

    void OnEnable() override;

    // The delayed animation steps: the movement is the scene's, so they have nothing to do.
    void animatePosition();
    void animateRotation();
    void animateScaling();
};

} // namespace dz
