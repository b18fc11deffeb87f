/*
 * Finds the World's one CombatKit, adding it on the first request.
 */
#include "platform/kit/CombatKit.hpp"

namespace dz {

CombatKit& CombatKit::Of(World& world)
{
    if (auto* events = world.GetService<CombatKit>()) {
        return *events;
    }
    return world.AddService<CombatKit>();
}

} // namespace dz
