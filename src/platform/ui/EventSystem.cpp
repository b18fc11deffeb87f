/*
 * Finds a world's enabled event system and moves its focus, recording a timeline event only when
 * the focus really changes.
 */
#include "platform/ui/EventSystem.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace dz {

EventSystem* EventSystem::Current(World& world)
{
    std::vector<EventSystem*> all;
    world.FindObjectsOfType(all);
    for (EventSystem* e : all) {
        if (e->Enabled()) {
            return e;
        }
    }
    return nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object)
{
    if (object != nullptr && object->IsDestroyed()) {
        object = nullptr;
    }
    // A selection whose object was destroyed reads as nullptr here, so clearing it afterwards
    // records nothing.
    if (selected_.Get() == object) {
        return;
    }
    selected_ = Ref<GameObject>(object);
    auto ev = GetWorld().GetTimeline().Record("select");
    if (object != nullptr) {
        ev.Str("obj", object->Name());
    } else {
        ev.Null("obj");
    }
}

} // namespace dz
