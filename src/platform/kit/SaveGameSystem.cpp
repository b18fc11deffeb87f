/*
 * Reads and writes a slot's data through the World's preference store, keyed by slot number.
 * SaveSlot hands the saving to the combat kit's callback and itself stores only the percentage
 * that comes back. Restoring takes two steps: RequestRestore leaves a slot number pending, and
 * OnSceneLoaded uses it once, through RestoreSlot.
 */
#include "platform/kit/SaveGameSystem.hpp"

#include "platform/kit/CombatKit.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/prefs/PreferenceStore.hpp"

#include <cmath>

namespace dz {

std::string SaveGameSystem::PlacementKey(int slot, Placement field)
{
    // Indexed by the enum's value, so the order must match Placement: slot 2 with RotX is index 3
    // and gives "saveTriggerId_2_rotX".
    static constexpr const char* kSuffixes[] = {"_posX", "_posY", "_posZ", "_rotX", "_rotY", "_rotZ"};
    return "saveTriggerId_" + std::to_string(slot) + kSuffixes[static_cast<int>(field)];
}

SaveGameSystem& SaveGameSystem::Of(World& world)
{
    if (auto* saves = world.GetService<SaveGameSystem>()) {
        return *saves;
    }
    return world.AddService<SaveGameSystem>(world);
}

int SaveGameSystem::QuickSaveSlot() const
{
    return world_->Prefs().GetInt("quickSaveSlot", 0);
}

float SaveGameSystem::SaveSlot(int slot)
{
    CombatKit& kit = CombatKit::Of(*world_);
    if (kit.hideMenus) {
        kit.hideMenus();
    }
    float percent = kit.saveSlot ? kit.saveSlot(slot) : 0.0f;
    world_->Prefs().SetFloat("savePercent_" + std::to_string(slot), percent);
    return percent;
}

float SaveGameSystem::SlotPercent(int slot) const
{
    return world_->Prefs().GetFloat("savePercent_" + std::to_string(slot), 0.0f);
}

bool SaveGameSystem::RestoreSlot(int slot)
{
    auto* player = world_->FindObjectOfType<FirstPersonPlayer>(true);
    if (player == nullptr) {
        return false;
    }
    PreferenceStore& prefs = world_->Prefs();
    // A missing key reads as 0, so a slot with none of them puts the player at the origin,
    // unrotated (w = 1).
    auto read = [&](Placement p) { return prefs.GetFloat(PlacementKey(slot, p), 0.0f); };
    glm::vec3 position(read(Placement::PosX), read(Placement::PosY), read(Placement::PosZ));
    float x = read(Placement::RotX);
    float y = read(Placement::RotY);
    float z = read(Placement::RotZ);
    // Only x, y and z are kept; w is the non-negative one that makes a unit quaternion.
    float w = std::sqrt(std::max(0.0f, 1.0f - x * x - y * y - z * z));
    player->transform().SetPosition(position);
    player->transform().SetRotation(glm::quat(w, x, y, z));
    return true;
}

void SaveGameSystem::OnSceneLoaded()
{
    if (!hasPendingRestore_) {
        return;
    }
    // Cleared before the attempt, so a failed restore is logged once and not tried again in the
    // next scene.
    hasPendingRestore_ = false;
    if (!RestoreSlot(pendingRestore_)) {
        world_->GetLog().Warning("Saved slot " + std::to_string(pendingRestore_) + " not restored: no player in " +
                                 world_->Scenes().ActiveSceneName());
    }
}

} // namespace dz
