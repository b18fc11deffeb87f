#pragma once

#include "content/LevelParts.hpp"
#include "content/LootBoxParts.hpp"
#include "match/LootBoxController.hpp"
#include "match/LootBoxScreen.hpp"
#include "support/WorldFixture.hpp"

#include <glm/vec3.hpp>
#include <string>

namespace dz::test {

// The loot-box flow on the real parts: a ground, the level's first-person player (Pistol, Rifle, Shotgun,
// Grenade, on the real weapon list) standing at (-10, 0, 0), the level's loot-box screen, and boxes made from
// the level's templates, landed on the ground before a test uses them.
class LootBoxScene : public WorldFixture {
  protected:
    LootBoxScene();

    // A copy of a template for entry at (x, 0, z), dropped from a little height and settled on the ground.
    LootBoxController& PlaceBox(const content::LootBoxSpec& entry, float x, float z = 0.0f);
    // Puts the player at (x, 0, z) and runs the frames that deliver trigger enters and leaves.
    void WalkTo(float x, float z = 0.0f);
    bool Shown(const std::string& name) const { return world.Find(name) != nullptr; }
    // Clicks the button on the active object of that name; false when there is none or it cannot be pressed.
    bool Click(const std::string& name);
    // At the box, the watch-video panel, a reported reward and the collect button: the gift handed over as a
    // player gets it.
    void Collect(LootBoxController& box);

    content::PlayerParts player;
    LootBoxScreen* screen = nullptr;
};

} // namespace dz::test
