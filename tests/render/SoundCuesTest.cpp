/*
 * Feeds SoundCues a world frame by frame and writes down the sounds it asks for, without playing
 * any. SoundCues finds its cues by comparing a frame with what it saw before, so a test changes
 * the world and then calls Frame, which steps the world first and lets the cues look at it
 * afterwards. Single sounds and loops are collected in separate lists, in the order they came.
 */
#include "platform/core/GameObject.hpp"
#include "platform/kit/Walker.hpp"
#include "platform/kit/Weapon.hpp"
#include "platform/render/SoundCues.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz {
namespace {

class SoundCuesTest : public test::WorldFixture {
  protected:
    void Frame()
    {
        Step();
        cues.AfterFrame(
            world, 0.5f, [&](std::string_view name, float) { played.emplace_back(name); },
            [&](std::string_view name, bool on, float) { loops.push_back(std::string(name) + (on ? " on" : " off")); });
    }

    SoundCues cues;
    std::vector<std::string> played;
    std::vector<std::string> loops;
};

TEST_F(SoundCuesTest, ARoundSpentIsAShotAndAGrenadeAnExplosion)
{
    GameObject& gun = world.CreateGameObject("Rifle");
    Weapon& rifle = gun.AddComponent<Weapon>();
    rifle.roundsLeft = 10;
    Weapon& grenade = world.CreateGameObject("Grenade").AddComponent<Weapon>();
    grenade.isGrenade = true;
    grenade.roundsLeft = 1;
    // This frame gives the cues their starting counts; without it there would be nothing to
    // compare the 9 below with.
    Frame();
    EXPECT_TRUE(played.empty()) << "first seen, nothing spent";
    rifle.roundsLeft = 9;
    Frame();
    // From 9 up to 30 is a rise, and only a fall in the count makes a sound.
    rifle.roundsLeft = 30;
    Frame();
    grenade.roundsLeft = 0;
    Frame();
    EXPECT_EQ(played, (std::vector<std::string>{"Shot", "Explosion"})) << "a reload is no shot";
}

TEST_F(SoundCuesTest, FootstepsWhileThePlayerWalksAndTheEngineWhileTheHelicopterIsThere)
{
    GameObject& player = world.CreateGameObject("Player");
    player.AddComponent<Walker>();
    GameObject& helicopter = world.CreateGameObject("Helicopter");
    Frame();
    EXPECT_EQ(loops, (std::vector<std::string>{"Helicopter on"}));
    for (int i = 0; i < 60; ++i) {
        // 3 m/s for a second: a step every 0.45 s.
        player.transform().SetPosition(player.transform().Position() + glm::vec3(0.05f, 0, 0));
        Frame();
    }
    // Three steps fit into one second only if the first falls near its start: about 0, 0.45 and
    // 0.9 s.
    EXPECT_EQ(std::count(played.begin(), played.end(), "Footstep"), 3);
    played.clear();
    // The world runs on for a second with the player in place, and the cues look once at the end
    // of it.
    Advance(1.0);
    Frame();
    EXPECT_TRUE(played.empty()) << "standing still";
    helicopter.SetActive(false);
    Frame();
    EXPECT_EQ(loops.back(), "Helicopter off");
}

} // namespace
} // namespace dz
