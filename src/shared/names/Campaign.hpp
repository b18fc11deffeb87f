#pragma once

#include <string_view>

// The names the campaign publishes beyond the levels' common ones (names/Levels.hpp). An objective, its route
// and its enemy group are named by the prefix followed by the objective's number, from 1.
namespace dz::names::campaign {

inline constexpr std::string_view kObjective = "Objective";
inline constexpr std::string_view kIntel = "Intel";
inline constexpr std::string_view kEdgeClimbTrigger = "EdgeClimbTrigger";
inline constexpr std::string_view kRoute = "Route";
inline constexpr std::string_view kEnemyGroup = "EnemyGroup";
// A route's corners and a group's spawn points, inside their route and group: the prefix followed by the
// corner's or the point's number, from 1.
inline constexpr std::string_view kWaypointPrefix = "Waypoint";
inline constexpr std::string_view kEnemySpawnerPrefix = "EnemySpawner";
// The completed objective's notice, in the HUD's popup.
inline constexpr std::string_view kPopupText = "PopupText";
inline constexpr std::string_view kDismisPopUp = "DismisPopUp";

// The objects above that stand alone, found by name once the level is built (inactive ones included).
inline constexpr std::string_view kObjects[] = {kEdgeClimbTrigger, kPopupText, kDismisPopUp};
// Every prefix above, found with the number 1 after it.
inline constexpr std::string_view kNumbered[] = {kObjective,  kIntel,          kRoute,
                                                 kEnemyGroup, kWaypointPrefix, kEnemySpawnerPrefix};

} // namespace dz::names::campaign
