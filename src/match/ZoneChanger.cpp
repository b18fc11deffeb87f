/*
 * Tells the player from other colliders by tag and passes its entry and its exit on to the
 * matching scene event.
 */
#include "match/ZoneChanger.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"
#include "shared/names/Levels.hpp"

namespace dz {

void ZoneChanger::OnTriggerEnter(Collider& other)
{
    if (other.gameObject().CompareTag(names::levels::kPlayerTag)) {
        OnEnter.Invoke();
    }
}

void ZoneChanger::OnTriggerExit(Collider& other)
{
    if (other.gameObject().CompareTag(names::levels::kPlayerTag)) {
        OnExit.Invoke();
    }
}

} // namespace dz
