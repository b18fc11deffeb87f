#pragma once

#include "platform/core/World.hpp"

#include <string>

namespace dz {

// The combat kit's saved games. Saving a slot asks the game for what it keeps (it writes the player's placement)
// and stores the progress percentage shown on the slot under "savePercent_" + slot; restoring places the player
// from the six placement keys as soon as the level has been built.
class SaveGameSystem : public WorldService {
  public:
    // Last: restores a placement once the scene and its navmesh are built.
    static constexpr ServiceOrder kServiceOrder{100};

    enum class Placement { PosX, PosY, PosZ, RotX, RotY, RotZ };
    // "saveTriggerId_" + slot + "_posX" and its five siblings; the slot in plain decimal.
    static std::string PlacementKey(int slot, Placement field);

    static SaveGameSystem& Of(World& world);
    explicit SaveGameSystem(World& world) : world_(&world) {}

    // The slot used for quick saves ("quickSaveSlot", 0 when absent).
    int QuickSaveSlot() const;
    // Returns the progress percentage stored with the slot (0 when the game keeps nothing).
    float SaveSlot(int slot);
    float SlotPercent(int slot) const;
    // Asked by the loading scene before the next level is activated.
    void RequestRestore(int slot)
    {
        pendingRestore_ = slot;
        hasPendingRestore_ = true;
    }
    bool HasPendingRestore() const { return hasPendingRestore_; }
    // Places the first-person player of the World from the slot's keys; false without a player.
    bool RestoreSlot(int slot);

    void OnSceneLoaded() override;

  private:
    World* world_;
    int pendingRestore_ = 0;
    bool hasPendingRestore_ = false;
};

} // namespace dz
