#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace dz {

class BoxCollider;

// A level volume that switches another trigger on the first time anything enters it (no tag is checked), and
// never off again. On the volume's object.
class EdgeClimbTriggerActivate : public Component {
  public:
    Ref<BoxCollider> triggerToActivate;

    void OnTriggerEnter(Collider& other) override;
};

} // namespace dz
