#pragma once

#include "platform/core/World.hpp"

#include <string>

namespace dz {

// The mission list's address for one World: the build setting DZ_MISSIONS_URL unless the program was given
// another (dropzone simulate --missions-url). Read by the scene that builds the mission screen.
struct MissionSettings : WorldService {
    static MissionSettings& Of(World& world);
    static std::string BuildDefault();

    std::string link = BuildDefault();
};

} // namespace dz
