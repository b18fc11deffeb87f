#pragma once

#include "match/GameGifts.hpp"
#include "platform/core/Prefab.hpp"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace dz {
class DroneController;
class LootBoxScreen;
class World;
} // namespace dz

// The supply drone, its loot boxes and the loot-box screen, as the battle royale uses them. Object names follow
// the fields that refer to them ("btn_OpenBox", "pnl_WatchVideo", "lootbox", ...).
namespace dz::content {

// One kind of box: its gift, the configuration of that gift, the picture shown on the collect panel and the
// panel's heading naming the gift.
struct LootBoxSpec {
    const char* name = "";
    GiftType gift{};
    GameGifts gifts;
    const char* picture = "";
    const char* giftWords = "";
};

// Money, a weapon, grenades, health and ammunition.
const std::vector<LootBoxSpec>& LootBoxKinds();

// A box on a falling body: the trigger volume the player walks into, a solid shell that lands on the ground,
// the "Lid" with its opening animator (off until opened) and the "Glow" particle child.
Prefab LootBoxTemplate(const LootBoxSpec& entry);

// The screen: "Backdrop" / "PanelFrame" holding the three panels and the shared cancel button, and the
// open-box button beside them. Everything but the screen object itself starts hidden.
LootBoxScreen& BuildLootBoxScreen(World& world);

// The drone, inactive until the match shows it, with its hanging "lootbox", its "DroneTarget", and one template
// of every kind.
DroneController& BuildDrone(World& world, const glm::vec3& at, const glm::vec3& target);

} // namespace dz::content
