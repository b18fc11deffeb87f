/*
 * Runs a player carrying three weapons through its life in a small world, frame by frame. Each
 * test builds the player with MakePlayer, sets fields directly where it needs a particular state,
 * then moves time with Step or Advance and reads the result back. Weapons are addressed by their
 * place in the player's list, so the build order matters to the tests. Timed behaviour, such as
 * switching, firing, reloading and stamina, is checked by advancing to moments on either side of
 * the expected change.
 */
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/kit/CombatKit.hpp"
#include "platform/kit/Walker.hpp"
#include "platform/kit/Weapon.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>

namespace dz {
namespace {

class FirstPersonPlayerTest : public test::WorldFixture {
  protected:
    // Returns a reference to a component that the world owns; it is good for the length of one
    // test.
    FirstPersonPlayer& MakePlayer()
    {
        GameObject& o = world.CreateGameObject("Player");
        auto& player = o.AddComponent<FirstPersonPlayer>();
        o.AddComponent<Walker>();
        // The order here fixes the indices used by the tests: WeaponAt(0) is the pistol, 1 the
        // rifle and 2 the grenade.
        for (const char* name : {"Pistol", "Rifle", "Grenade"}) {
            GameObject& w = world.CreateGameObject(name, &o);
            auto& weapon = w.AddComponent<Weapon>();
            weapon.weaponName = name;
            weapon.isGrenade = std::string(name) == "Grenade";
            // Weapons begin put away, so an active weapon later in a test was made active by that
            // test or by a switch.
            w.SetActive(false);
            player.weapons.emplace_back(weapon);
        }
        return player;
    }
};

TEST_F(FirstPersonPlayerTest, RegistersWithTheGameWhenItStarts)
{
    GameObject* registered = nullptr;
    // Set before the player is built, so that the callback is in place whenever the player starts.
    CombatKit::Of(world).playerStarted = [&](GameObject& o) { registered = &o; };
    FirstPersonPlayer& player = MakePlayer();
    Step();
    EXPECT_EQ(registered, &player.gameObject());
    EXPECT_EQ(CombatKit::Of(world).player.Get(), &player);
}

TEST_F(FirstPersonPlayerTest, DamageAndHealingStayWithinZeroAndTheMaximum)
{
    FirstPersonPlayer& player = MakePlayer();
    player.ApplyDamage(30.0f);
    EXPECT_FLOAT_EQ(player.hitPoints, 70.0f);
    player.Heal(50.0f);
    EXPECT_FLOAT_EQ(player.hitPoints, 100.0f);
    // A negative amount neither hurts nor heals past the maximum: 100 stays 100.
    player.ApplyDamage(-5.0f);
    EXPECT_FLOAT_EQ(player.hitPoints, 100.0f);
    // More damage than is left, 250 against 100, stops at 0 and not at -150.
    player.ApplyDamage(250.0f, nullptr, true);
    EXPECT_FLOAT_EQ(player.hitPoints, 0.0f);
    EXPECT_TRUE(player.IsDead());
    player.Heal(10.0f);
    EXPECT_TRUE(player.IsDead()) << "the dead are not healed";
}

TEST_F(FirstPersonPlayerTest, SwitchingTakesOutAnOwnedWeaponAfterTheSwitchTime)
{
    FirstPersonPlayer& player = MakePlayer();
    Step();
    player.SwitchWeapon(1);
    EXPECT_EQ(player.CurrentWeapon(), nullptr) << "not owned";
    player.WeaponAt(1)->owned = true;
    player.SwitchWeapon(1);
    EXPECT_TRUE(player.Switching());
    // The two advances stand on either side of the switch time: nothing is in hand after 0.3 s,
    // the rifle is after 0.5 s.
    Advance(0.3);
    EXPECT_EQ(player.CurrentWeapon(), nullptr);
    Advance(0.2);
    EXPECT_EQ(player.CurrentWeapon(), player.WeaponAt(1));
    EXPECT_TRUE(player.WeaponAt(1)->gameObject().ActiveSelf());
    EXPECT_EQ(player.WeaponAt(7), nullptr);
    EXPECT_EQ(player.CurrentGrenade(), player.WeaponAt(2));
    // Index 1 exists and is owned, but the rifle is not marked isGrenade, so there is no current
    // grenade.
    player.grenadeIndex = 1;
    EXPECT_EQ(player.CurrentGrenade(), nullptr);
}

TEST_F(FirstPersonPlayerTest, AWeaponFiresItsMagazineAtItsRateThenReloadsFromSpare)
{
    FirstPersonPlayer& player = MakePlayer();
    Weapon& rifle = *player.WeaponAt(1);
    rifle.owned = true;
    // Made active by hand and not through SwitchWeapon, so no switch time enters the timings
    // below.
    rifle.gameObject().SetActive(true);
    rifle.magazineSize = 3;
    rifle.roundsLeft = 3;
    rifle.spareAmmo = 4;
    rifle.fireInterval = 0.1f;
    rifle.reloadTime = 1.0f;
    Step();
    EXPECT_TRUE(rifle.TryFire());
    EXPECT_FALSE(rifle.TryFire()) << "not before the fire interval";
    Advance(0.1);
    EXPECT_TRUE(rifle.TryFire());
    Advance(0.1);
    EXPECT_TRUE(rifle.TryFire());
    Advance(0.1);
    EXPECT_FALSE(rifle.TryFire()) << "empty: starts the reload";
    EXPECT_TRUE(rifle.Reloading());
    Advance(1.0);
    EXPECT_EQ(rifle.roundsLeft, 3);
    // The empty magazine took 3 of the 4 spare rounds. Taking 10 more away then stops at 0, not at
    // -9.
    EXPECT_EQ(rifle.spareAmmo, 1);
    rifle.AddAmmo(-10);
    EXPECT_EQ(rifle.spareAmmo, 0);
}

TEST_F(FirstPersonPlayerTest, AReloadMovesWhatTheMagazineMissesOrAllTheSpareIfLess)
{
    // For example, 4 rounds of 10 with 20 spare miss 6, giving 10 and 14; with only 3 spare all of
    // them move, giving 7 and 0.
    struct Case {
        int rounds;
        int spare;
        int roundsAfter;
        int spareAfter;
    };
    // A magazine of 10.
    const Case cases[] = {{4, 3, 7, 0}, {4, 20, 10, 14}, {0, 10, 10, 0}, {9, 1, 10, 0}, {2, 8, 10, 0}};
    FirstPersonPlayer& player = MakePlayer();
    Weapon& rifle = *player.WeaponAt(1);
    rifle.owned = true;
    rifle.gameObject().SetActive(true);
    rifle.magazineSize = 10;
    rifle.reloadTime = 0.5f;
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rounds << " left, " << c.spare << " spare");
        rifle.roundsLeft = c.rounds;
        rifle.spareAmmo = c.spare;
        rifle.Reload();
        // Longer than the 0.5 s reload, so one case's reload is over before the next case sets its
        // rounds.
        Advance(0.6);
        EXPECT_EQ(rifle.roundsLeft, c.roundsAfter);
        EXPECT_EQ(rifle.spareAmmo, c.spareAfter);
    }
}

TEST_F(FirstPersonPlayerTest, StaminaFallsWhileSprintingAndComesBack)
{
    FirstPersonPlayer& player = MakePlayer();
    auto* walker = player.GetComponent<Walker>();
    Step();
    walker->sprinting = true;
    Advance(2.0);
    // Two seconds of sprinting cost about 0.4 of the full bar; the tolerance leaves room for a
    // frame more or less.
    EXPECT_NEAR(player.StaminaFraction(), 0.6f, 0.02f);
    walker->sprinting = false;
    Advance(10.0);
    EXPECT_FLOAT_EQ(player.StaminaFraction(), 1.0f);
}

} // namespace
} // namespace dz
