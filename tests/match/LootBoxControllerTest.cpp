/*
 * Opens loot boxes of each gift type and checks where the gift ends up: hit points, stored values,
 * a weapon or its spare ammunition. Most tests build a spec with the small helpers, place the box
 * with the scene fixture and take the gift through the same panels a player uses. A box has drawn
 * its gift by the time it has been placed, and collecting hands over that drawn value. The draw
 * itself is tested on bare boxes without any panels. The last test covers designer data that holds
 * no usable slot or range.
 */
#include "LootBoxScene.hpp"

#include "match/LootBoxController.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/effects/ParticleEffect.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/kit/Weapon.hpp"
#include "platform/prefs/PreferenceStore.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>

namespace dz {
namespace {

using test::LootBoxScene;

content::LootBoxSpec Spec(const char* name, GiftType gift, GameGifts gifts)
{
    return {name, gift, std::move(gifts), "gift"};
}
GameGifts Currency(std::string key, int min, int max)
{
    GameGifts g;
    g.digitalCurrency = {std::move(key), min, max};
    return g;
}
GameGifts Grenades(std::string key, int min, int max)
{
    GameGifts g;
    g.grenade = {std::move(key), min, max};
    return g;
}
GameGifts Health(int min, int max)
{
    GameGifts g;
    g.health = {"health", min, max};
    return g;
}

class LootBoxGifts : public LootBoxScene {};

// Gifts that land in the player's hit points or in the game values.
TEST_F(LootBoxGifts, MoneyHealthAndGrenadesGoWhereTheBoxSays)
{
    struct Case {
        const char* name;
        content::LootBoxSpec entry;
        float hitPointsBefore;
        float hitPointsAfter;
        // Key, value after; "Dollars" starts at 300 and "Grenades" at 5 in every case.
        std::string key;
        int lowest;
        int highest;
    };
    // Ranges one wide make the draw exact. Health is filled up to 100 and no further: 80 + 30 =
    // 110 becomes 100. At 100 or more, the hit points stay and the 30 goes to money, 300 + 30 =
    // 330. A money gift of -900 would leave -600, which is stored as 0. The box without a gift
    // ignores the money range it carries.
    const Case cases[] = {
        {"money 50..100", Spec("Money", GiftType::DigitalCurrency, Currency("Dollars", 50, 100)), 60, 60, "Dollars",
         350, 399},
        {"money into its own key", Spec("Money", GiftType::DigitalCurrency, Currency("Gold", 5, 6)), 60, 60, "Gold", 5,
         5},
        {"a negative money gift stops at 0", Spec("Money", GiftType::DigitalCurrency, Currency("Dollars", -900, -899)),
         60, 60, "Dollars", 0, 0},
        {"health 30 at 80", Spec("Health", GiftType::Health, Health(30, 31)), 80, 100, "Dollars", 300, 300},
        {"health 30 at 50", Spec("Health", GiftType::Health, Health(30, 31)), 50, 80, "Dollars", 300, 300},
        {"health 30 at 100 pays in money", Spec("Health", GiftType::Health, Health(30, 31)), 100, 100, "Dollars", 330,
         330},
        {"health at 120 of 150 pays in money", Spec("Health", GiftType::Health, Health(30, 31)), 120, 120, "Dollars",
         330, 330},
        {"grenades to the box's key", Spec("Grenade", GiftType::GameGrenade, Grenades("BoxGrenades", 2, 3)), 60, 60,
         "BoxGrenades", 2, 2},
        {"none", Spec("Empty", GiftType::None, Currency("Dollars", 50, 100)), 60, 60, "Dollars", 300, 300},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same stored values. Without this, money from one box would
        // add to the next, and the boxes with their own key would not start from an absent one.
        world.Prefs().DeleteAll();
        world.Prefs().SetInt("Dollars", 300);
        world.Prefs().SetInt("Grenades", 5);
        // A maximum above 100 shows that the health gift stops at 100 of its own accord and not at
        // the player's maximum. It also makes room for the case that starts at 120.
        player.player->maximumHitPoints = 150;
        player.player->hitPoints = c.hitPointsBefore;
        // Boxes from earlier cases stay in the world. Ten units between them keep the player from
        // standing in two volumes at once.
        LootBoxController& box = PlaceBox(c.entry, x += 10);
        Collect(box);
        EXPECT_TRUE(box.isOpened);
        EXPECT_EQ(player.player->hitPoints, c.hitPointsAfter);
        // The fallback of -1 lies below every expected range, so a key that was not written fails
        // the lower check.
        int value = world.Prefs().GetInt(c.key, -1);
        EXPECT_GE(value, c.lowest);
        EXPECT_LE(value, c.highest);
        // A gift paid into another key must leave the money alone. The cases that use "Dollars"
        // have already checked it above.
        if (c.key != "Dollars") {
            EXPECT_EQ(world.Prefs().GetInt("Dollars"), 300);
        }
        EXPECT_EQ(world.Prefs().GetInt("Grenades"), 5) << "\"Grenades\" only when the box names it";
        EXPECT_FALSE(Shown("Backdrop")) << "the panels close";
    }
}

TEST_F(LootBoxGifts, AMoneyDrawNeverReachesItsUpperLimit)
{
    std::set<int> drawn;
    for (int i = 0; i < 400; ++i) {
        GameObject& o = world.CreateGameObject("Box");
        auto& box = o.AddComponent<LootBoxController>();
        // Type and range are set before the first frame of the box, because the values read after
        // the Step are the ones it drew from them.
        box.gift = GiftType::DigitalCurrency;
        box.gifts = Currency("Dollars", 50, 100);
        Step();
        EXPECT_EQ(box.giftKey, "Dollars");
        drawn.insert(box.giftValue);
    }
    EXPECT_EQ(*drawn.begin(), 50);
    EXPECT_EQ(*drawn.rbegin(), 99);
    // 50 different values with 50 as the lowest and 99 as the highest leave no gap, so each value
    // in the range can be drawn and 100 cannot.
    EXPECT_EQ(drawn.size(), 50u);
}

TEST_F(LootBoxGifts, AWeaponIsOwnedAndTakenOutAndAmmunitionGoesToItsSlot)
{
    Weapon& shotgun = *player.weapons[2];
    // Taken away first, so that owning it afterwards can only come from the box.
    shotgun.owned = false;
    GameGifts weapon;
    weapon.weapon = {"shotgun", 2};
    Collect(PlaceBox(Spec("Weapon", GiftType::GameWeapon, weapon), 10));
    EXPECT_TRUE(shotgun.owned);
    // Changing weapons takes switchTime seconds, so the slot is read a little after that has
    // passed.
    Advance(player.player->switchTime + 0.1);
    EXPECT_EQ(player.player->currentWeaponSlot, 2) << "switched to the gift";

    Weapon& rifle = *player.weapons[1];
    int spare = rifle.spareAmmo;
    int shotgunSpare = shotgun.spareAmmo;
    GameGifts ammo;
    // Slot 1 with a range of 40..41, which gives exactly 40 rounds. The shotgun is in hand at this
    // point, so ammunition given to the current weapon would show up in the wrong count.
    ammo.ammo = {1, 40, 41};
    LootBoxController& box = PlaceBox(Spec("Ammo", GiftType::Ammo, ammo), 20);
    EXPECT_EQ(box.giftKey, "1");
    Collect(box);
    EXPECT_EQ(rifle.spareAmmo, spare + 40) << "the slot the box names, not the weapon in hand";
    EXPECT_EQ(shotgun.spareAmmo, shotgunSpare);
}

TEST_F(LootBoxGifts, AnOpenedBoxPlaysItsOpeningAndNoLongerReacts)
{
    LootBoxController& box = PlaceBox(Spec("Money", GiftType::DigitalCurrency, Currency("Dollars", 50, 100)), 10);
    Animator& lid = *box.anim_Box;
    EXPECT_FALSE(lid.Enabled());
    EXPECT_TRUE(box.gameObject().FindChild("Glow")->ActiveSelf());
    Collect(box);
    EXPECT_TRUE(box.GetBoxStatus());
    EXPECT_TRUE(lid.Enabled());
    EXPECT_EQ(lid.CurrentState(), "Open");
    EXPECT_FALSE(box.gameObject().FindChild("Glow")->ActiveSelf()) << "the glow goes out";
    EXPECT_FALSE(box.Enabled());
    EXPECT_FALSE(Shown("btn_OpenBox"));

    int dollars = world.Prefs().GetInt("Dollars");
    // Walks out of the volume and back in, because the offer comes from entering and standing
    // still would not repeat it.
    WalkTo(-10);
    WalkTo(box.transform().Position().x - 1.2f);
    EXPECT_FALSE(Shown("btn_OpenBox")) << "an opened box is not offered again";
    EXPECT_FALSE(screen->currentLootBox);
    // A reward reported while no box is registered must open no panel and pay nothing.
    screen->VideoCompleted();
    EXPECT_FALSE(Shown("pnl_CollectReward"));
    EXPECT_EQ(world.Prefs().GetInt("Dollars"), dollars);
    EXPECT_TRUE(box.isOpened);
}

// Designer data that cannot be applied: the draw is defined, a warning names the box, nothing breaks.
TEST_F(LootBoxGifts, SlotsOutsideTheWeaponListAndEmptyLimitsGiveAWarningAndNothingElse)
{
    struct Case {
        const char* name;
        content::LootBoxSpec entry;
        int expectedValue;
        const char* warning;
    };
    GameGifts noSlot;
    noSlot.weapon = {"laser", 9};
    GameGifts noAmmoSlot;
    noAmmoSlot.ammo = {-1, 10, 11};
    GameGifts backwards = Currency("Dollars", 80, 20);
    GameGifts equal = Grenades("Grenades", 3, 3);
    // A weapon gift uses its slot number as the drawn value, hence 9. An ammunition gift keeps its
    // drawn 10 even though no weapon can take it. Where the upper limit is not above the lower
    // one, the range is empty and the lower limit is used: 80..20 gives 80 and 3..3 gives 3.
    const Case cases[] = {
        {"weapon slot 9", Spec("BoxA", GiftType::GameWeapon, noSlot), 9,
         "Loot box BoxA: the player has no weapon in slot 9; nothing given"},
        {"ammunition slot -1", Spec("BoxB", GiftType::Ammo, noAmmoSlot), 10,
         "Loot box BoxB: the player has no weapon in slot -1; nothing given"},
        {"money 80..20", Spec("BoxC", GiftType::DigitalCurrency, backwards), 80,
         "Loot box BoxC: the money limits 80..20 hold no value; it gives 80"},
        {"grenades 3..3", Spec("BoxD", GiftType::GameGrenade, equal), 3,
         "Loot box BoxD: the grenade limits 3..3 hold no value; it gives 3"},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> owned;
        std::vector<int> spare;
        // Notes the state of every weapon before the box is opened, so that a gift landing in some
        // other slot is noticed as well.
        for (const Ref<Weapon>& w : player.weapons) {
            owned.push_back(w->owned);
            spare.push_back(w->spareAmmo);
        }
        LootBoxController& box = PlaceBox(c.entry, x += 10);
        Collect(box);
        EXPECT_EQ(box.giftValue, c.expectedValue);
        // Exactly one entry, so the warning is not repeated on later frames.
        EXPECT_EQ(GetLog().Count(c.warning), 1u);
        // The box counts as opened and the panels close even when nothing could be given, so the
        // player is not stuck in front of it.
        EXPECT_TRUE(box.isOpened);
        EXPECT_FALSE(Shown("Backdrop"));
        for (std::size_t i = 0; i < player.weapons.size(); ++i) {
            EXPECT_EQ(player.weapons[i]->owned, owned[i]);
            EXPECT_EQ(player.weapons[i]->spareAmmo, spare[i]);
        }
    }
}

} // namespace
} // namespace dz
