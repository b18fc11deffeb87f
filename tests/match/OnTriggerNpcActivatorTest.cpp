/*
 * Checks that a player carrying the activator wakes the first child of an "npcSpawn" volume on
 * entry and puts it back to sleep on leaving. Three volumes stand 20 units apart along x, so each
 * move of the player leaves one before it enters another. The childless group and the volume with
 * another tag cover the cases where nothing may change.
 */
#include "match/OnTriggerNpcActivator.hpp"

#include "support/ArenaFixture.hpp"

#include <gtest/gtest.h>

namespace dz {
namespace {

class OnTriggerNpcActivatorTest : public test::ArenaFixture {
  protected:
    // A group volume with inactive children, the first of which is the group's enemies.
    GameObject& Group(const std::string& name, const std::string& tag, float x, int children)
    {
        GameObject& volume = Volume(name, tag, {x, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f});
        for (int i = 0; i < children; ++i) {
            // Children are named by group and index, as in SoldiersChild0, and start inactive, so
            // finding one later shows that the activator woke it.
            world.CreateGameObject(name + "Child" + std::to_string(i), &volume).SetActive(false);
        }
        return volume;
    }
    // Find passes over inactive objects, so a sleeping child reads as false, and so would a
    // misspelt name.
    bool Active(const std::string& name) { return world.Find(name) != nullptr; }
};

TEST_F(OnTriggerNpcActivatorTest, WakesTheFirstChildOfAGroupOnlyWhileInsideIt)
{
    Group("Soldiers", "npcSpawn", 0.0f, 2);
    Group("Empty", "npcSpawn", 20.0f, 0);
    Group("Crates", "Untagged", 40.0f, 1);
    GameObject& player = PlayerUnit({-10.0f, 1.0f, 0.0f}).gameObject();
    player.AddComponent<OnTriggerNpcActivator>();
    // Settles the player outside the volumes first, so that the next move counts as an entry.
    Step(3);

    player.transform().SetPosition({0.0f, 1.0f, 0.0f});
    Step(3);
    EXPECT_TRUE(Active("SoldiersChild0"));
    EXPECT_FALSE(Active("SoldiersChild1")) << "only the first child";
    player.transform().SetPosition({-10.0f, 1.0f, 0.0f});
    Step(3);
    EXPECT_FALSE(Active("SoldiersChild0"));

    // A group without children and a volume of another tag change nothing.
    player.transform().SetPosition({20.0f, 1.0f, 0.0f});
    Step(3);
    player.transform().SetPosition({40.0f, 1.0f, 0.0f});
    Step(3);
    EXPECT_FALSE(Active("CratesChild0"));
    player.transform().SetPosition({0.0f, 1.0f, 0.0f});
    Step(3);
    EXPECT_TRUE(Active("SoldiersChild0")) << "woken again on the way back";
}

} // namespace
} // namespace dz
