#pragma once

#include <string_view>

namespace dz {
class GameObject;
class World;
} // namespace dz

namespace dz::names {

// Finds an object a scene's builder published, by its name in the scene's table, inactive ones included. Only
// for names the scene must have: a miss is a broken name, written to the log as an error that names the object
// and the scene, so that a run or a test that watches the log shows it rather than going quietly on.
GameObject* Lookup(World& world, std::string_view scene, std::string_view name);

} // namespace dz::names
