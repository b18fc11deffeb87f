#pragma once

#include "platform/audio/VoiceTable.hpp"
#include "shared/names/Sounds.hpp"

#include <string_view>

// The voices are made under the names the game plays them by.
namespace dz {
namespace voices = names::sounds;
} // namespace dz

namespace dz::content {

// The game's voices: the interface's click, hover blip and menu chime, the player's shot, grenade and footstep,
// the enemies' shots and bites, the helicopter's rotor (the one loop). Made anew for each sound card.
VoiceTable GameVoices();

} // namespace dz::content
