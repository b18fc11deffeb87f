#pragma once

#include "platform/core/Ref.hpp"

#include <vector>

namespace dz {
class GameObject;
class World;
class myGameManager;
} // namespace dz

namespace dz::content {

// The helicopter-and-skydiver set of the battle royale: helicopter on its pad with stairs, rotors and doors,
// its flight target and the six drop points, the skydiver with its camera follow points and parachute, the
// follow camera and the skydive controls. Wires the drop points into the manager.
struct SkydiveRig {
    std::vector<Ref<GameObject>> objects;
};
SkydiveRig BuildSkydiveRig(World& world, myGameManager& manager, GameObject& firstPersonPlayer, GameObject& hud);

} // namespace dz::content
