#pragma once

#include "platform/kit/LoadingHandoff.hpp"

namespace dz {
class World;
}

// The scenes of the game in build order. Indices never move: 0 "Boot", 1 "MainMenu", 2 "LoadingScreen",
// 3 "BattleRoyale", 4 "Campaign", 5 "Consent", 6 "AdDemo". Scenes not built yet keep their place and a load of
// one logs an error. The World is told the game's application identifier too.
namespace dz::content {

void RegisterScenes(World& world);

// What the kit's loading screen and load slots read, from the game's key list and build list.
LoadingHandoff GameLoadingHandoff();

void BuildLoadingScreen(World& world);
void BuildBattleRoyale(World& world);
void BuildCampaign(World& world);

} // namespace dz::content
