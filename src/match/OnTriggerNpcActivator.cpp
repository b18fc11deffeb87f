/*
 * Switches enemy groups on and off as this object enters and leaves their volumes. Both trigger
 * handlers go through SetFirstChild, which ignores colliders with another tag and groups without
 * children.
 */
#include "match/OnTriggerNpcActivator.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"
#include "shared/names/Levels.hpp"

namespace dz {

void OnTriggerNpcActivator::SetFirstChild(Collider& other, bool active)
{
    GameObject& group = other.gameObject();
    if (!group.CompareTag(names::levels::kNpcSpawnTag) || group.Children().empty()) {
        return;
    }
    group.Children().front()->SetActive(active);
}

void OnTriggerNpcActivator::OnTriggerEnter(Collider& other)
{
    SetFirstChild(other, true);
}
void OnTriggerNpcActivator::OnTriggerExit(Collider& other)
{
    SetFirstChild(other, false);
}

} // namespace dz
