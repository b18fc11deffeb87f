#pragma once

namespace dz {

// One stage of the safe zone, set by the level designer: how long it holds, its size, and how fast the zone
// shrinks toward it.
struct DeadArea {
    float WaitTime = 15.0f;
    float Radius = 100.0f;
    float speedForReducingAreas = 2.0f;
};

} // namespace dz
