/*
 * Drives the player through input axes, physics and Fire rather than by setting its state. SetUp
 * lays a ground slab and builds a player with two unowned weapons; walls, targets and pickups are
 * added by the tests that need them. Layers decide what blocks what: the shoot mask holds the
 * ground and enemy layers, and walls sit on the ground layer, so they stop both walking and shots.
 * Pickups work through trigger boxes instead.
 */
#include "platform/input/Input.hpp"
#include "platform/kit/CombatKit.hpp"
#include "platform/kit/EnemyDamage.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/kit/HitLocationDamage.hpp"
#include "platform/kit/Pickup.hpp"
#include "platform/kit/Walker.hpp"
#include "platform/kit/Weapon.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>

namespace dz {
namespace {

constexpr int kGround = 8;
constexpr int kEnemy = 12;

class PlayerControlsTest : public test::WorldFixture {
  protected:
    void SetUp() override
    {
        GameObject& ground = world.CreateGameObject("Ground");
        ground.SetLayer(kGround);
        ground.transform().SetPosition({0, -0.5f, 0});
        // The slab is 1 m thick and centred at y = -0.5, so its top is at y = 0 and heights in the
        // tests count from there.
        ground.AddComponent<BoxCollider>().size = {100, 1, 100};
        GameObject& o = world.CreateGameObject("Player");
        o.SetTag("Player");
        auto& capsule = o.AddComponent<CapsuleCollider>();
        // Half of the 1.8 height, which puts the feet at the object's origin.
        capsule.center = {0, 0.9f, 0};
        capsule.height = 1.8f;
        o.AddComponent<Rigidbody>().isKinematic = true;
        walker = &o.AddComponent<Walker>();
        walker->groundMask = LayerMask::Of(kGround);
        player = &o.AddComponent<FirstPersonPlayer>();
        player->shootMask = LayerMask::Of(kGround).With(kEnemy);
        for (const char* name : {"Pistol", "Rifle"}) {
            GameObject& w = world.CreateGameObject(name, &o);
            w.SetActive(false);
            player->weapons.emplace_back(w.AddComponent<Weapon>());
        }
        Step();
    }
    GameObject& Wall(const glm::vec3& at)
    {
        GameObject& wall = world.CreateGameObject("Wall");
        wall.SetLayer(kGround);
        wall.transform().SetPosition(at);
        wall.AddComponent<BoxCollider>().size = {10, 4, 1};
        return wall;
    }
    // The health sits on the root and the colliders two levels below it, so a hit on a part has to
    // find its way up to the shared health. The chest box spans y 0.6 to 1.6 and the head sphere
    // 1.6 to 1.9, so they meet without overlapping and a shot's height decides which is hit.
    EnemyDamage& Target(const glm::vec3& at)
    {
        GameObject& root = world.CreateGameObject("Target");
        root.transform().SetPosition(at);
        auto& health = root.AddComponent<EnemyDamage>();
        GameObject& body = world.CreateGameObject("Body", &root);
        for (bool head : {false, true}) {
            GameObject& part = world.CreateGameObject(head ? "Head" : "Chest", &body);
            part.SetLayer(kEnemy);
            part.transform().SetLocalPosition({0, head ? 1.75f : 1.1f, 0});
            if (head) {
                part.AddComponent<SphereCollider>().radius = 0.15f;
            } else {
                part.AddComponent<BoxCollider>().size = {0.6f, 1.0f, 0.4f};
            }
            auto& zone = part.AddComponent<HitLocationDamage>();
            zone.isHead = head;
            zone.damageMultiplier = head ? 2.0f : 1.0f;
        }
        return health;
    }
    // A pickup in a trigger box the player walks or stands into.
    Pickup& Crate(const char* name, const glm::vec3& at, Pickup::Kind kind, int slot, int amount)
    {
        GameObject& crate = world.CreateGameObject(name);
        crate.transform().SetPosition(at);
        auto& box = crate.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {1.5f, 2, 1.5f};
        auto& pickup = crate.AddComponent<Pickup>();
        pickup.kind = kind;
        pickup.weaponSlot = slot;
        pickup.amount = amount;
        return pickup;
    }

    Walker* walker = nullptr;
    FirstPersonPlayer* player = nullptr;
};

TEST_F(PlayerControlsTest, AxesWalkAndTurnThePlayerAndWallsStopIt)
{
    Input& input = Input::Of(world);
    input.SetAxis("Vertical", 1.0f);
    Advance(1.0);
    EXPECT_NEAR(player->transform().Position().z, walker->walkSpeed, 0.2f);
    EXPECT_NEAR(player->transform().Position().y, 0.0f, 1e-3f) << "kept on the ground";
    input.SetAxis("Vertical", 0.0f);
    input.SetAxis("LookX", 1.0f);
    // 90 degrees in 0.75 s at full deflection is a turn rate of about 120 degrees a second; the
    // player then faces +x.
    Advance(0.75);
    input.SetAxis("LookX", 0.0f);
    EXPECT_NEAR(player->transform().EulerAngles().y, 90.0f, 2.5f);

    glm::vec3 start = player->transform().Position();
    // Turned by 90 degrees, the wall's 10 m side runs along z and its 1 m side along x, across the
    // player's way.
    Wall(start + glm::vec3(3, 1.5f, 0)).transform().SetEulerAngles({0, 90, 0});
    input.SetAxis("Vertical", 1.0f);
    Advance(3.0);
    // The limit is 2.8 m past the start. The wall reaches from 2.5 to 3.5 m, so a player that came
    // out behind it would fail.
    EXPECT_LT(player->transform().Position().x, start.x + 3.0f - 0.4f + 0.2f) << "stopped at the wall";

    // Walking into it at a slant slides along it.
    input.SetAxis("Horizontal", -1.0f);
    // Facing +x, the player's left is +z, so left and forward together press into the wall at a
    // slant and what remains of the movement is along z.
    Advance(1.0);
    EXPECT_LT(player->transform().Position().x, start.x + 3.0f - 0.4f + 0.2f);
    EXPECT_GT(player->transform().Position().z, start.z + 1.0f) << "slid along the wall";
}

TEST_F(PlayerControlsTest, ShotsFollowTheViewAndAKillOnTheHeadIsAHeadShot)
{
    int headShots = 0;
    CombatKit::Of(world).headShotKill = [&] { ++headShots; };
    EnemyDamage& target = Target({0, 0, 10});
    Step();
    EXPECT_FALSE(player->Fire()) << "nothing in hand";
    Weapon& rifle = *player->WeaponAt(1);
    rifle.owned = true;
    rifle.damage = 30.0f;
    player->SwitchWeapon(1);
    Advance(0.5);
    ASSERT_EQ(player->CurrentWeapon(), &rifle);

    // Looking up over its head: a round spent, nothing hit.
    walker->pitch = 20.0f;
    // At 20 degrees the shot is about 1.6 + 3.6 = 5.2 m up when it reaches the target, well over
    // the head's top at 1.9. Fire returns true when a round leaves, whether or not it hits.
    EXPECT_TRUE(player->Fire());
    EXPECT_EQ(target.hitPoints, 100.0f);
    EXPECT_EQ(rifle.roundsLeft, rifle.magazineSize - 1);

    // The view starts 1.6 m up, so the pitch to a point at height h and 10 m away is atan2(h -
    // 1.6, 10): about -2.9 degrees for the chest and +0.9 for the head.
    walker->pitch = glm::degrees(std::atan2(1.1f - 1.6f, 10.0f));
    Advance(0.2);
    EXPECT_TRUE(player->Fire());
    EXPECT_EQ(target.hitPoints, 70.0f) << "chest";
    walker->pitch = glm::degrees(std::atan2(1.75f - 1.6f, 10.0f));
    Advance(0.2);
    player->Fire();
    // 30 doubled is 60, and 70 - 60 = 10. The target survives, so no head shot is counted; the
    // next hit kills and counts.
    EXPECT_EQ(target.hitPoints, 10.0f) << "head, doubled";
    EXPECT_EQ(headShots, 0);
    Advance(0.2);
    player->Fire();
    EXPECT_TRUE(target.Dead());
    EXPECT_EQ(headShots, 1);

    // Stands between the player and the new target and covers heights from -0.5 to 3.5, while the
    // view still points at head height.
    Wall({0, 1.5f, 5});
    EnemyDamage& hidden = Target({0, 0, 12});
    Step();
    Advance(0.2);
    player->Fire();
    EXPECT_EQ(hidden.hitPoints, 100.0f) << "walls stop shots";
}

TEST_F(PlayerControlsTest, WalkingIntoAPickupCollectsItOnce)
{
    Crate("RiflePickup", {0, 0, 3}, Pickup::Kind::Weapon, 1, 30);
    Step();
    Input::Of(world).SetAxis("Vertical", 1.0f);
    Advance(1.5);
    EXPECT_EQ(world.Find("RiflePickup"), nullptr);
    EXPECT_TRUE(player->WeaponAt(1)->owned);
    // Picking up a weapon also starts the switch to it, which needs this time to finish.
    Advance(0.5);
    EXPECT_EQ(player->CurrentWeapon(), player->WeaponAt(1));
    EXPECT_TRUE(GetLog().Contains("Picked up RiflePickup"));
}

TEST_F(PlayerControlsTest, AnAmmunitionPickupFillsItsOwnWeaponNotTheOneInHand)
{
    Weapon& pistol = *player->WeaponAt(0);
    Weapon& rifle = *player->WeaponAt(1);
    pistol.owned = true;
    rifle.owned = true;
    pistol.spareAmmo = 5;
    rifle.spareAmmo = 5;
    rifle.maxSpareAmmo = 100;
    player->SwitchWeapon(0);
    Advance(0.6);
    ASSERT_EQ(player->CurrentWeapon(), &pistol);

    // Placed around a player that stands still: the box spans y 0 to 2, and being inside is enough
    // to collect it.
    Crate("RifleAmmo", {0, 1, 0}, Pickup::Kind::Ammo, 1, 30);
    Advance(0.2);
    EXPECT_EQ(world.Find("RifleAmmo"), nullptr) << "collected";
    EXPECT_EQ(rifle.spareAmmo, 35);
    EXPECT_EQ(pistol.spareAmmo, 5);
    EXPECT_EQ(player->CurrentWeapon(), &pistol) << "an ammunition pickup switches nothing";
}

} // namespace
} // namespace dz
