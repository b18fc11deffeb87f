#pragma once

#include <string>

namespace dz {

// One entry of the downloaded mission list: another game, presented as a further mission.
struct MissionStats {
    std::string name;
    // Listed only when exactly "True".
    std::string status;
    std::string bundle_id;
    std::string thumbnail_url;
    std::string game_link;
};

} // namespace dz
