#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Prefab.hpp"
#include "platform/core/Ref.hpp"

#include <glm/vec3.hpp>
#include <vector>

namespace dz {

class GameObject;

// The supply drone of the battle royale: once the match manager shows it, it closes in on its target, drops one
// loot box chosen at random from its templates, hovers a while, drifts back to where it was shown and switches
// itself off there. Lives on the drone's object in the level; each showing makes one flight and one drop.
class DroneController : public Component {
  public:
    Ref<GameObject> target;
    // Where the drone flies back to after the drop; recorded each time it is shown.
    glm::vec3 spawnPosition{0.0f};
    // The box model hanging under the drone.
    Ref<GameObject> lootbox;
    bool dropeedPrefab = false;
    // Approach rate: each frame the drone covers clamp01(frame time x speed) of what is left of the way.
    float speed = 2.0f;
    // Each builds a loot box carrying a LootBoxController.
    std::vector<Prefab> lootboxPrefabs;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void resetSpeed();

  private:
    // Closer than this to where it is heading, the drone drops its box, or on the way back, switches off.
    static constexpr float kArrivalDistance = 5.0f;
    static constexpr float kHoverSpeed = 0.01f;
    static constexpr float kReturnSpeed = 0.1f;
    static constexpr float kHoverSeconds = 10.0f;

    void Drop();

    // The designer's approach rate, so that every showing flies out as the first one did.
    float flightSpeed_ = 2.0f;
};

} // namespace dz
