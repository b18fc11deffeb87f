#pragma once

#include <string_view>

// The names of the game's sounds: what the interface and the match play by name, and what content's voice table
// makes a voice for. One spelling for both sides, so a sound played is a sound voiced.
namespace dz::names::sounds {

inline constexpr std::string_view kClick = "Click";
inline constexpr std::string_view kButtonClick = "ButtonClick";
inline constexpr std::string_view kHover = "Hover";
inline constexpr std::string_view kMenuStart = "MenuStart";
inline constexpr std::string_view kShot = "Shot";
inline constexpr std::string_view kEnemyShot = "EnemyShot";
inline constexpr std::string_view kExplosion = "Explosion";
inline constexpr std::string_view kBite = "Bite";
inline constexpr std::string_view kFootstep = "Footstep";
inline constexpr std::string_view kHelicopter = "Helicopter";

} // namespace dz::names::sounds
