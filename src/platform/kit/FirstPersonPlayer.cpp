/*
 * Keeps the player's health, weapon choice and view rays. Start publishes the player in CombatKit,
 * where enemies find it, and they hurt it through ApplyDamage. Shots and pickups share Eye and
 * Aim, so both follow the same line of view. Switching runs as a sequence over several frames,
 * during which Fire refuses to shoot.
 */
#include "platform/kit/FirstPersonPlayer.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/kit/CombatKit.hpp"
#include "platform/kit/EnemyAttack.hpp"
#include "platform/kit/HitLocationDamage.hpp"
#include "platform/kit/Pickup.hpp"
#include "platform/kit/Walker.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/RaycastHit.hpp"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

namespace dz {

void FirstPersonPlayer::Start()
{
    CombatKit& events = CombatKit::Of(GetWorld());
    // Stored before the hook runs, so the game's handler can already find this player in the kit.
    events.player = this;
    if (events.playerStarted) {
        events.playerStarted(gameObject());
    }
}

void FirstPersonPlayer::ApplyDamage(float amount, GameObject* attacker, bool melee)
{
    // Ignoring hits after death keeps the first killing blow from being overwritten.
    if (IsDead() || amount <= 0.0f) {
        return;
    }
    // Clamped at zero: with 3 points left, a hit of 7 leaves 0, not -4, and records the blow.
    hitPoints = std::max(hitPoints - amount, 0.0f);
    if (IsDead()) {
        KillingBlow blow;
        blow.melee = melee;
        if (attacker != nullptr) {
            if (const auto* attack = attacker->GetComponent<EnemyAttack>()) {
                blow.enemy = attack->enemyType;
            }
        }
        killingBlow = blow;
    }
}

void FirstPersonPlayer::Heal(float amount)
{
    // Healing cannot revive a dead player.
    if (amount > 0.0f && !IsDead()) {
        hitPoints = std::min(hitPoints + amount, maximumHitPoints);
    }
}

Weapon* FirstPersonPlayer::WeaponAt(int slot) const
{
    // Slot -1, meaning empty hands, also ends here, so CurrentWeapon returns null for it.
    if (slot < 0 || slot >= static_cast<int>(weapons.size())) {
        return nullptr;
    }
    return weapons[static_cast<std::size_t>(slot)].Get();
}

Weapon* FirstPersonPlayer::CurrentGrenade() const
{
    int seen = 0;
    for (const Ref<Weapon>& w : weapons) {
        if (Weapon* weapon = w.Get(); weapon != nullptr && weapon->isGrenade) {
            // Counts only grenade weapons: in the list rifle, grenade, pistol, grenade, an index
            // of 1 selects slot 3.
            if (seen++ == grenadeIndex) {
                return weapon;
            }
        }
    }
    return nullptr;
}

void FirstPersonPlayer::SwitchWeapon(int slot)
{
    Weapon* next = WeaponAt(slot);
    if (next == nullptr || !next->owned) {
        return;
    }
    StartSequence(&FirstPersonPlayer::SwitchWeaponSequence, slot);
}

Sequence FirstPersonPlayer::SwitchWeaponSequence(int slot)
{
    switching_ = true;
    if (Weapon* current = CurrentWeapon()) {
        current->gameObject().SetActive(false);
    }
    // No slot is current during the wait, so CurrentWeapon returns null until the new weapon is
    // out.
    currentWeaponSlot = -1;
    co_await WaitSeconds(switchTime);
    switching_ = false;
    Weapon* next = WeaponAt(slot);
    // Checked again because the weapon may have gone or changed owner state during the wait; the
    // hands then stay empty.
    if (next == nullptr || !next->owned) {
        co_return;
    }
    currentWeaponSlot = slot;
    next->gameObject().SetActive(true);
}

float FirstPersonPlayer::StaminaFraction() const
{
    const Walker* walker = GetComponent<Walker>();
    // A player without a Walker counts as fully rested.
    return walker != nullptr ? walker->StaminaFraction() : 1.0f;
}

} // namespace dz

namespace dz {

bool FirstPersonPlayer::Fire()
{
    Weapon* weapon = CurrentWeapon();
    // TryFire comes last, so a weapon is never asked to fire while its holder is dead or
    // switching.
    if (IsDead() || switching_ || weapon == nullptr || !weapon->TryFire()) {
        return false;
    }
    if (!weapon->fireSound.empty()) {
        AudioSystem::Of(GetWorld()).Output(SoundRequest{weapon->fireSound, 1.0f, false, true});
    }
    RaycastHit hit;
    if (Physics::Of(GetWorld()).Raycast(Eye(), Aim(), weapon->range, shootMask, hit)) {
        if (GameObject* struck = hit.gameObject()) {
            if (auto* zone = struck->GetComponent<HitLocationDamage>()) {
                zone->ApplyDamage(weapon->damage);
            }
        }
    }
    return true;
}

glm::vec3 FirstPersonPlayer::Eye() const
{
    return transform().Position() + glm::vec3(0, eyeHeight, 0);
}

glm::vec3 FirstPersonPlayer::Aim() const
{
    glm::vec3 aim = transform().Forward();
    if (const Walker* walker = GetComponent<Walker>()) {
        float p = glm::radians(walker->pitch);
        // Tilts the view by the pitch: at 30 degrees it is about 0.87 forward plus 0.5 up, still
        // of length one when forward is level.
        aim = aim * std::cos(p) + glm::vec3(0, 1, 0) * std::sin(p);
    }
    return aim;
}

Pickup* FirstPersonPlayer::AimedPickup() const
{
    RaycastHit hit;
    // Pickups are trigger volumes: the ray must meet triggers to find them.
    if (IsDead() || !Physics::Of(GetWorld()).Raycast(Eye(), Aim(), pickupRange, pickupMask, hit, true)) {
        return nullptr;
    }
    GameObject* struck = hit.gameObject();
    // The collider hit may sit on a child of the pickup, so the search goes up through the
    // parents.
    return struck != nullptr ? struck->GetComponentInParent<Pickup>() : nullptr;
}

void FirstPersonPlayer::Update()
{
    bool onPickup = AimedPickup() != nullptr;
    // The hook is called on changes only, not every frame the reticle rests on a pickup.
    if (onPickup == onPickup_) {
        return;
    }
    onPickup_ = onPickup;
    CombatKit& kit = CombatKit::Of(GetWorld());
    if (kit.pickupReticle) {
        kit.pickupReticle(onPickup);
    }
}

bool FirstPersonPlayer::PickUp()
{
    // Casts a fresh ray instead of relying on the reticle state stored by Update.
    Pickup* pickup = AimedPickup();
    return pickup != nullptr && pickup->Collect(*this);
}

} // namespace dz
