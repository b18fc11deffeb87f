/*
 * Decides what a loot box gives, offers the box to the screen and later applies the gift. Start
 * reduces the designer's configuration to one key and one value, which then wait in giftKey and
 * giftValue. The trigger handlers pass the box to LootBoxScreen, which binds GiveGiftToUser to its
 * collect button. GiveGiftToUser marks the box opened, changes the player or a stored game value,
 * and finally has the screen close itself.
 */
#include "match/LootBoxController.hpp"

#include "match/GameConfiguration.hpp"
#include "match/LootBoxScreen.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/effects/ParticleEffect.hpp"
#include "platform/kit/CombatKit.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/kit/Weapon.hpp"
#include "platform/physics/Collider.hpp"
#include "shared/names/Levels.hpp"

#include <algorithm>

namespace dz {

namespace {
// Health gifts fill up to this, whatever the player's own maximum; beyond it they pay out in money.
constexpr float kFullHealth = 100.0f;
} // namespace

void LootBoxController::Awake()
{
    looBoxScreen = GetWorld().FindObjectOfType<LootBoxScreen>(true);
}

void LootBoxController::Start()
{
    InitBox();
}

void LootBoxController::InitBox()
{
    // The meaning of the pair depends on the kind. For money, grenades and health the value is a
    // drawn amount, for a weapon it is the slot, and for ammunition it is the rounds while the key
    // is merely the slot as text. GiveGiftToUser has to read the pair the same way.
    switch (gift) {
    case GiftType::DigitalCurrency:
        SetGiftAttributes(
            gifts.digitalCurrency.gameCurrencyKey,
            Draw(gifts.digitalCurrency.min_CurrenyLimit, gifts.digitalCurrency.max_CurrencyLimit, "money"));
        break;
    case GiftType::GameWeapon: SetGiftAttributes(gifts.weapon.gameWeaponKey, gifts.weapon.weaponIndex); break;
    case GiftType::GameGrenade:
        SetGiftAttributes(gifts.grenade.gameGrenadeKey,
                          Draw(gifts.grenade.min_GrenadeLimit, gifts.grenade.max_GrenadeLimit, "grenade"));
        break;
    case GiftType::Health:
        SetGiftAttributes(gifts.health.playerHealthKey,
                          Draw(gifts.health.min_LimitHealth, gifts.health.max_LimitHealth, "health"));
        break;
    case GiftType::Ammo:
        SetGiftAttributes(std::to_string(gifts.ammo.weaponIndex),
                          Draw(gifts.ammo.min_LimitAmmo, gifts.ammo.max_LimitAmmo, "ammunition"));
        break;
    case GiftType::None:
    default: break;
    }
}

int LootBoxController::Draw(int min, int max, const char* what)
{
    // Because max is excluded, limits 3 and 6 give 3, 4 or 5, while 5 and 5 already form an empty
    // range. Reversed limits such as 7 and 3 also end here and give 7.
    if (min >= max) {
        GetLog().Warning("Loot box " + gameObject().Name() + ": the " + what + " limits " + std::to_string(min) + ".." +
                         std::to_string(max) + " hold no value; it gives " + std::to_string(min));
        return min;
    }
    return Rand().Range(min, max);
}

void LootBoxController::SetGiftAttributes(std::string key, int val)
{
    giftKey = std::move(key);
    giftValue = val;
    GetLog().Info("Gift key " + giftKey + ", value " + std::to_string(giftValue));
}

void LootBoxController::OnTriggerEnter(Collider& other)
{
    // An opened box stays in the world, and this check keeps it from being offered a second time.
    if (isOpened || !other.gameObject().CompareTag(names::levels::kPlayerTag)) {
        return;
    }
    if (LootBoxScreen* screen = looBoxScreen.Get()) {
        screen->RegisterThisLootBox(*this);
    }
}

void LootBoxController::OnTriggerExit(Collider& other)
{
    // Unlike the entry, leaving does not look at isOpened, so the screen is told even when the box
    // has been opened in the meantime.
    if (!other.gameObject().CompareTag(names::levels::kPlayerTag)) {
        return;
    }
    if (LootBoxScreen* screen = looBoxScreen.Get()) {
        screen->UnRegisterThisLootBox(this);
    }
}

void LootBoxController::PlayOpenBoxAnimation()
{
    if (Animator* animator = anim_Box.Get()) {
        animator->SetEnabled(true);
    }
    // The search covers whole subtrees but stops at the first child that has an effect, so further
    // effects on the box keep running.
    for (GameObject* child : gameObject().Children()) {
        if (auto* effect = child->GetComponentInChildren<ParticleEffect>(true)) {
            effect->gameObject().SetActive(false);
            break;
        }
    }
    // GiveGiftToUser calls this method directly and carries on after it, so switching the
    // component off here does not stop the gift.
    SetEnabled(false);
}

void LootBoxController::WarnNoSlot(int slot)
{
    GetLog().Warning("Loot box " + gameObject().Name() + ": the player has no weapon in slot " + std::to_string(slot) +
                     "; nothing given");
}

void LootBoxController::GiveGiftToUser()
{
    // Set before the gift is applied, so a box whose gift cannot be given, for lack of a player or
    // a weapon in the slot, is used up as well.
    isOpened = true;
    PlayOpenBoxAnimation();

    World& world = GetWorld();
    // May be null. Money and grenades go to the game values and need no player; the other kinds
    // check for it.
    FirstPersonPlayer* player = CombatKit::Of(world).player.Get();
    switch (gift) {
    case GiftType::DigitalCurrency:
    case GiftType::GameGrenade: GameConfiguration::SetVariableIntegerGameKeyValue(world, giftKey, giftValue); break;
    case GiftType::GameWeapon: {
        Weapon* weapon = player != nullptr ? player->WeaponAt(giftValue) : nullptr;
        if (weapon == nullptr) {
            WarnNoSlot(giftValue);
            break;
        }
        // Marked as owned first, so that the switch below finds a weapon the player already has.
        weapon->owned = true;
        player->SwitchWeapon(giftValue);
        break;
    }
    case GiftType::Health:
        if (player == nullptr) {
            GetLog().Warning("Loot box " + gameObject().Name() + ": no player to heal; nothing given");
        } else if (player->hitPoints < kFullHealth) {
            // The surplus is dropped: 90 points plus a gift of 25 end at 100, not 115. A player
            // already at 100 takes the branch below, where the same 25 goes to the cash value.
            player->hitPoints = std::min(player->hitPoints + static_cast<float>(giftValue), kFullHealth);
        } else {
            GameConfiguration::SetVariableIntegerGameKeyValue(world, GameConfiguration::gameCashKey, giftValue);
        }
        break;
    case GiftType::Ammo: {
        Weapon* weapon = player != nullptr ? player->WeaponAt(gifts.ammo.weaponIndex) : nullptr;
        if (weapon == nullptr) {
            WarnNoSlot(gifts.ammo.weaponIndex);
            break;
        }
        weapon->spareAmmo += giftValue;
        break;
    }
    case GiftType::None:
    default: break;
    }

    // Runs for every kind, even when nothing was given. OnCancel removes the collect listener
    // bound to this box, so a later press cannot give the gift again.
    if (LootBoxScreen* screen = world.FindObjectOfType<LootBoxScreen>(true)) {
        screen->OnCancel();
    }
}

} // namespace dz
