#pragma once

#include <iosfwd>

namespace dz {
class World;
}

namespace dz::app {

// Makes a World heard: its AudioSystem gets the sound card (SDL2_mixer, the game's voices made at start), with the
// sounds of the scene played at the player's volume setting, as the interface's already are. When no audio
// opens, or the build has no sound, one warning line goes to err and the World plays on silent; its timeline is
// the same either way.
bool AttachMixerOutput(World& world, std::ostream& err);

} // namespace dz::app
