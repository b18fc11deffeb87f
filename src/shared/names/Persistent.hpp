#pragma once

#include <string_view>

// The managers every scene adds and that survive scene loads, as each scene publishes them.
namespace dz::names::persistent {

inline constexpr std::string_view kAchievementsManager = "AchievementsManager";
inline constexpr std::string_view kAchievementsCanvas = "AchievementsCanvas";
inline constexpr std::string_view kAdsManager = "AdsManager";
inline constexpr std::string_view kGameConfiguration = "GameConfiguration";

// The templates the persistent canvas and the menu's lists make their rows and notices from.
inline constexpr std::string_view kUnlockMessage = "UnlockMessage";
inline constexpr std::string_view kAchievementItem = "AchievementItem";
inline constexpr std::string_view kMissionItem = "MissionItem";

inline constexpr std::string_view kObjects[] = {kAchievementsManager, kAchievementsCanvas, kAdsManager,
                                                kGameConfiguration};

} // namespace dz::names::persistent
