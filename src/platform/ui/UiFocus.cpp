/*
 * Finds the World's first enabled focus holder and changes its selection, recording a line only
 * when the selected object differs from the current one.
 */
#include "platform/ui/UiFocus.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

#include <vector>

namespace dz {

UiFocus* UiFocus::Current(World& world)
{
    std::vector<UiFocus*> all;
    world.FindObjectsOfType(all);
    for (UiFocus* focus : all) {
        if (focus->Enabled()) {
            return focus;
        }
    }
    return nullptr;
}

void UiFocus::SetSelectedGameObject(GameObject* object)
{
    if (object != nullptr && object->IsDestroyed()) {
        object = nullptr;
    }
    // A destroyed selection already reads as null, so clearing it returns here unrecorded.
    if (selected_.Get() == object) {
        return;
    }
    selected_ = Ref<GameObject>(object);
    // Held in a variable so the line is written at scope end, after obj is added.
    auto ev = GetWorld().GetTimeline().Record("select");
    if (object != nullptr) {
        ev.Str("obj", object->Name());
    } else {
        ev.Null("obj");
    }
}

} // namespace dz
