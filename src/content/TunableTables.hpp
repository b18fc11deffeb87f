#pragma once

#include "content/Tunables.hpp"

#include <vector>

// The rows each level table hands to the list of tunables, from the files that hold the tables.
namespace dz::content {

// Weapons, enemies, the player and the zone's damage (LevelParts).
void AddLevelPartsTunables(std::vector<Tunable>& rows);
// The battle royale's enemy spawner, zone stages and pickup spawners.
void AddBattleRoyaleTunables(std::vector<Tunable>& rows);
// The supply drop's loot boxes.
void AddLootBoxTunables(std::vector<Tunable>& rows);
// The campaign's guards.
void AddCampaignTunables(std::vector<Tunable>& rows);

} // namespace dz::content
