#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace dz {

class GameObject;

// One campaign objective: a trigger volume with a map marker. The player walking in is offered the objective
// button; pressing it opens the briefing, shows the objective's own object and completes the task 5 s later,
// which the HUD counts. A last objective completes on entry. The task is counted once, however often it ends.
// On the objective's object, next to its box collider and map marker.
class ObjectiveTrigger : public Component {
  public:
    Ref<GameObject> objective;
    bool lastObjective = false;
    // The designer's number for the objective; nothing reads it.
    int index = 0;
    bool once = false;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void Action();
    void Over();

  private:
    void OfferButton(bool enable);
    void RemoveMarker();
};

} // namespace dz
