/*
 * Wraps World::Find with an error in the log on a miss; the null is still returned, so callers
 * must check it.
 */
#include "shared/names/Lookup.hpp"

#include "platform/core/World.hpp"

#include <string>

namespace dz::names {

GameObject* Lookup(World& world, std::string_view scene, std::string_view name)
{
    GameObject* found = world.Find(name, true);
    if (found == nullptr) {
        world.GetLog().Error("Scene \"" + std::string(scene) + "\" has no object named \"" + std::string(name) + "\"");
    }
    return found;
}

} // namespace dz::names
