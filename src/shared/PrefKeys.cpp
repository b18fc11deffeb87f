/*
 * Turns enum values into key strings and recognises the battle-royale mode by exact,
 * case-sensitive comparison.
 */
#include "shared/PrefKeys.hpp"

#include "platform/kit/SaveGameSystem.hpp"

namespace dz::keys {

bool IsBattleRoyale(std::string_view gameMode)
{
    return gameMode == kBattleRoyaleMode;
}

std::string_view AchievementTypeName(AchievementType type)
{
    switch (type) {
    case AchievementType::EnemyKill: return "EnemyKill";
    case AchievementType::HeadShot: return "HeadShot";
    }
    // Reached only by a value outside the enumerators, which then shares the EnemyKill keys.
    return "EnemyKill";
}

std::string AchievementKey(AchievementType type, AchievementField field)
{
    // HeadShot with Completed gives "AchHeadShotCompleted".
    std::string key = "Ach";
    key += AchievementTypeName(type);
    switch (field) {
    case AchievementField::Value: key += "Value"; break;
    case AchievementField::Completed: key += "Completed"; break;
    case AchievementField::Collected: key += "Collected"; break;
    }
    return key;
}

// The field crosses over by its number, so SaveField and Placement must keep matching values.
std::string SaveTriggerKey(int slot, SaveField field)
{
    // The saved-game system reads these back, so it owns how they are spelled.
    return SaveGameSystem::PlacementKey(slot, static_cast<SaveGameSystem::Placement>(static_cast<int>(field)));
}

} // namespace dz::keys
