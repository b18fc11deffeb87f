#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/SceneEvent.hpp"

namespace dz {

class Collider;

// A level volume that raises scene events when the player walks in or out; anything else is ignored.
class ZoneChanger : public Component {
  public:
    SceneEvent<> OnEnter;
    SceneEvent<> OnExit;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

} // namespace dz
