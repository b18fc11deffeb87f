/*
 * Creates a World's mission settings on first request; later calls return the same object, so a
 * changed link persists.
 */
#include "progression/MissionSettings.hpp"

namespace dz {

MissionSettings& MissionSettings::Of(World& world)
{
    if (auto* settings = world.GetService<MissionSettings>()) {
        return *settings;
    }
    return world.AddService<MissionSettings>();
}

std::string MissionSettings::BuildDefault()
{
    return DZ_MISSIONS_URL;
}

} // namespace dz
