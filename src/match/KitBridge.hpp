#pragma once

namespace dz {

class World;

// Connects the combat kit's calls into the game: its player joins the match manager's first-person set, its
// enemies' spawns and kills and its head shots go to the status HUD, and its saved-game screen asks the HUD for
// a slot's progress. Enemy kills and head-shot kills also count for the achievements. Each call is skipped
// while its receiver is absent.
void InstallKitBridge(World& world);

} // namespace dz
