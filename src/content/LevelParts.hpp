#pragma once

#include "platform/core/Prefab.hpp"
#include "platform/core/Ref.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace dz {
class Button;
class FadeInOut;
class FirstPersonPlayer;
class GameObject;
class StatusBar;
class Text;
class UIController;
class World;
class Weapon;
} // namespace dz

// The pieces both levels are made of: the ground and its buildings, the first-person player and its HUD, the
// enemies and pickups as templates, and the fade covers. Object names follow the fields that refer to them.
namespace dz::content {

inline constexpr float kLevelSize = 400.0f;

// A solid block of the map seen from above, in metres: x to the right, z up the page.
struct MapBlock {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    float height = 0.0f;
    bool wall = false;
};
// The buildings and walls BuildGround puts on the ground, for pictures of the map.
std::vector<MapBlock> MapBlocks();

// The player's weapon slots.
inline constexpr int kPistolSlot = 0;
inline constexpr int kRifleSlot = 1;
inline constexpr int kShotgunSlot = 2;
inline constexpr int kGrenadeSlot = 3;
inline constexpr int kWeaponSlots = 4;

// Ground, buildings and obstacles, all static colliders on the ground layer.
void BuildGround(World& world);

struct PlayerParts {
    GameObject* root = nullptr;
    FirstPersonPlayer* player = nullptr;
    // "PlayerCamera", the camera the player looks through.
    Ref<GameObject> eyes;
    // In slot order: Pistol, Rifle, Shotgun, Grenade (kPistolSlot...).
    std::vector<Ref<Weapon>> weapons;
};
PlayerParts BuildPlayer(World& world, const glm::vec3& at);

struct HudParts {
    StatusBar* statusBar = nullptr;
    UIController* uiController = nullptr;
    GameObject* root = nullptr;
    // "ObjectiveButton" and the objectives' "Popup" (a panel for its text and buttons), both hidden: on the HUD's
    // canvas, so that they are drawn and pressable when the match shows them.
    Button* objectiveButton = nullptr;
    GameObject* popup = nullptr;
};
HudParts BuildHud(World& world, const PlayerParts& player);

// The match fade cover ("Fader", opaque at start) and the cover-walk dip ("ScreenFader").
FadeInOut& BuildFaders(World& world);

GameObject& SoldierTemplate(World& world);
GameObject& DogTemplate(World& world);

// A pickup that gives the weapon of a slot (0 to kWeaponSlots - 1), named after it: "RiflePickup".
Prefab WeaponPickup(int slot);
Prefab AmmoPickup(int slot, int amount);
Prefab HealthPickup(int amount);

} // namespace dz::content
