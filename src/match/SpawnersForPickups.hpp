#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Prefab.hpp"
#include "platform/core/Ref.hpp"

#include <vector>

namespace dz {

class GameObject;

// Places one pickup on each of its points, one point per interval, each from a template it has not used yet.
// Starts on its first frame once its object is switched on; switching it off stops it for good.
class SpawnersForPickups : public Component {
  public:
    std::vector<Prefab> pickups;
    std::vector<Ref<GameObject>> spawnPoints;
    float spawnTime = 10.0f;
    std::vector<int> spawnCheck;

    void Start() override;
    // The next unused template, marked used; null when every template is used.
    const Prefab* GetRandomPickupObject();

  private:
    Sequence Spawn(float interval);
};

} // namespace dz
