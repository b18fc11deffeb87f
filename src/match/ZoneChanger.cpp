/*
 * Filters trigger contacts by the Player tag and forwards each match to the scene event for its
 * direction, keeping no state.
 */
#include "match/ZoneChanger.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"

namespace dz {

void ZoneChanger::OnTriggerEnter(Collider& other)
{
    if (other.gameObject().CompareTag("Player")) {
        OnEnter.Invoke();
    }
}

void ZoneChanger::OnTriggerExit(Collider& other)
{
    if (other.gameObject().CompareTag("Player")) {
        OnExit.Invoke();
    }
}

} // namespace dz
