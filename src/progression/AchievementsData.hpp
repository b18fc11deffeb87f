#pragma once

#include "platform/ui/Sprite.hpp"
#include "shared/PrefKeys.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace dz {

using keys::AchievementType;

// The progress of one achievement, as the progress file keeps it.
struct ItemValue {
    std::int32_t current = 0;
    // Set when the achievement is shown with current >= max.
    bool isCompleted = false;
    bool isRewadCollect = false;

    bool operator==(const ItemValue&) const = default;
};

// One achievement definition: designer data, with its progress record.
struct ItemData {
    std::string Title;
    std::string description;
    std::int32_t max = 0;
    // Shown on the achievement; collecting it credits nothing else.
    std::int32_t valueOfReward = 100;
    Sprite icon;
    AchievementType type = AchievementType::EnemyKill;
    ItemValue values;
};

// The designer's achievement list, in display order, which is also the order of the progress file.
struct AchievementsData {
    std::vector<ItemData> gameAchievements;
};

// A list of definitions of the same family of records; the store does not use it.
struct DataLoader {
    std::vector<ItemData> itemList;
};

} // namespace dz
