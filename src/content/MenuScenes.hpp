#pragma once

namespace dz {
class World;
} // namespace dz

// The scenes a player's game starts in: the boot bar and the main menu with its popup, panels, level list and
// more-missions panel. Object names follow the fields and operations that refer to them: a button is named
// after the operation it calls ("RateUs", "newGame", "moreMissionOpen"), the popup's widgets after their fields
// ("AcceptButton", "DenyButton", "detailText"), a level entry "Level N" from 1.
namespace dz::content {

// "Boot": the persistent managers and the progress bar "loader", then the scene at build index 1.
void BuildBoot(World& world);
// "MainMenu".
void BuildMainMenu(World& world);

} // namespace dz::content
