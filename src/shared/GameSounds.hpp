#pragma once

namespace dz {

class GameObject;
class World;

// The template of the game's sound player, as kept in the application's resources: an object "SoundPlayer" with
// the interface sounds every controller plays by name ("Click", "Hover", the menu's "MenuStart") and the match's
// own. The first controller that finds no live sound player makes one from it (SoundPlayer::FindOrCreate).
GameObject& SoundPlayerTemplate(World& world);

} // namespace dz
