#pragma once

#include "platform/audio/VoiceTable.hpp"

#include <string_view>

// The names of the game's sounds, as it plays them and as its voice table makes them.
namespace dz::voices {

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

} // namespace dz::voices

namespace dz::content {

// The game's voices: the interface's click, hover blip and menu chime, the player's shot, grenade and footstep,
// the enemies' shots and bites, the helicopter's rotor (the one loop). Made anew for each sound card.
VoiceTable GameVoices();

} // namespace dz::content
