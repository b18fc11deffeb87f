#pragma once

#include "progression/MissionStats.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

// Reads the mission list document: a JSON array of objects whose string members "name", "status",
// "bundle_id", "thumbnail_url" and "game_link" fill the records. A member missing or not a string leaves its
// property empty; other members are ignored. Anything but an array of objects gives nothing, with why.
std::optional<std::vector<MissionStats>> ReadMissionList(std::string_view text, std::string& why);

} // namespace dz
