#pragma once

#include "platform/core/Component.hpp"

namespace dz {

class Collider;

// Wakes a pre-placed enemy group only while this object is inside the group's volume (tagged "npcSpawn"):
// the group object's first child is switched on at the overlap's start and off at its end.
class OnTriggerNpcActivator : public Component {
  public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    static void SetFirstChild(Collider& other, bool active);
};

} // namespace dz
