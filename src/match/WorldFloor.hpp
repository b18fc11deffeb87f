#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/PerWorld.hpp"
#include "platform/core/Ref.hpp"

#include <glm/vec3.hpp>
#include <vector>

namespace dz {

class EnemyDamage;
class FirstPersonPlayer;

// The bottom of the level. Whatever gets past the edge of the ground or through it would otherwise fall
// forever and leave the match hanging, so anything further than fallOutDepth below the floor is out of the
// world: the first-person player dies as a landing without parachute does (the game over 2 s later), an enemy
// is removed without counting as a kill. The skydiver asks IsOutOfWorld itself, since only it knows how its
// dive ends. One per gameplay scene, on the ground.
class WorldFloor : public Component {
  public:
    static constexpr float kGameOverDelay = 2.0f;
    // Enemies are looked for by a scan of the scene, too dear for every frame; they fall slowly enough.
    static constexpr float kEnemyCheckSeconds = 0.5f;

    // The top of the lowest ground.
    float floorHeight = 0.0f;
    float fallOutDepth = 50.0f;

    // The level's floor, empty in a scene without one; set as the floor wakes.
    static constexpr PerWorld<Ref<WorldFloor>> Instance{};

    bool IsOutOfWorld(const glm::vec3& position) const { return position.y < floorHeight - fallOutDepth; }

    void Awake() override;
    void Start() override;
    void Update() override;
    // Empties the fallen player's hit points and ends the match as lost.
    void DelayGameOver();

  private:
    Sequence RemoveFallenEnemies();

    Ref<FirstPersonPlayer> fallen_;
    std::vector<EnemyDamage*> enemies_;
};

} // namespace dz
