/*
 * Moves an enemy and then the player in and out of one trigger volume and counts how often its two
 * events fire, with both units starting ten units from its centre.
 */
#include "match/ZoneChanger.hpp"

#include "support/ArenaFixture.hpp"

#include <gtest/gtest.h>

namespace dz {
namespace {

class ZoneChangerTest : public test::ArenaFixture {};

TEST_F(ZoneChangerTest, OnlyThePlayerRaisesTheEnterAndExitEvents)
{
    GameObject& volume = Volume("ZoneChanger", "Untagged", {0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f});
    auto& changer = volume.AddComponent<ZoneChanger>();
    int entered = 0;
    int left = 0;
    changer.OnEnter.AddListener([&] { ++entered; });
    changer.OnExit.AddListener([&] { ++left; });
    GameObject& enemy = Unit("Enemy", "Enemy", {10.0f, 1.0f, 0.0f});
    GameObject& player = PlayerUnit({-10.0f, 1.0f, 0.0f}).gameObject();
    Step(3);

    enemy.transform().SetPosition({0.5f, 1.0f, 0.0f});
    Step(3);
    EXPECT_EQ(entered, 0) << "an enemy walks in unnoticed";
    // The enemy still stands inside here, so the count of one belongs to the player alone. It
    // later leaves while the player is in, which keeps the two exits apart too.
    player.transform().SetPosition({-0.5f, 1.0f, 0.0f});
    Step(3);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 0);
    enemy.transform().SetPosition({10.0f, 1.0f, 0.0f});
    Step(3);
    EXPECT_EQ(left, 0) << "nor is its way out";
    player.transform().SetPosition({-10.0f, 1.0f, 0.0f});
    Step(3);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);
}

} // namespace
} // namespace dz
