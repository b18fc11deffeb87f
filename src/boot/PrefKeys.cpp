/*
 * Builds key strings for achievements and save slots from fixed parts, so changing a part orphans
 * whatever was stored under the old key.
 */
#include "boot/PrefKeys.hpp"

namespace dz::keys {

bool IsBattleRoyale(std::string_view gameMode) { return gameMode == kBattleRoyaleMode; }

std::string_view AchievementTypeName(AchievementType type)
{
    switch (type) {
    case AchievementType::EnemyKill: return "EnemyKill";
    case AchievementType::HeadShot: return "HeadShot";
    }
    // Only a value outside the enum gets here.
    return "EnemyKill";
}

std::string AchievementKey(AchievementType type, AchievementField field)
{
    std::string key = "Ach";
    key += AchievementTypeName(type);
    // HeadShot with Completed gives AchHeadShotCompleted.
    switch (field) {
    case AchievementField::Value: key += "Value"; break;
    case AchievementField::Completed: key += "Completed"; break;
    case AchievementField::Collected: key += "Collected"; break;
    }
    return key;
}

std::string SaveTriggerKey(int slot, SaveField field)
{
    static constexpr std::string_view kSuffixes[] = {"_posX", "_posY", "_posZ", "_rotX", "_rotY", "_rotZ"};
    std::string key = "saveTriggerId_";
    key += std::to_string(slot);
    // SaveField must count from 0 in the order of kSuffixes: slot 2 with index 3 gives
    // saveTriggerId_2_rotX.
    key += kSuffixes[static_cast<int>(field)];
    return key;
}

} // namespace dz::keys
