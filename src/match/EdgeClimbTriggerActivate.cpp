/*
 * Enables the linked collider on entry; with no collider linked, entering does nothing.
 */
#include "match/EdgeClimbTriggerActivate.hpp"

#include "platform/physics/BoxCollider.hpp"

namespace dz {

void EdgeClimbTriggerActivate::OnTriggerEnter(Collider& /*other*/)
{
    if (BoxCollider* trigger = triggerToActivate.Get()) {
        trigger->SetEnabled(true);
    }
}

} // namespace dz
