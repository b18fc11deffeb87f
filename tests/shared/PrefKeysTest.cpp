/*
 * Pins the exact text of composed preference keys and of the battle royale mode. Stored values are
 * found by these strings, so a change of spelling would lose what was saved under the old ones.
 */
#include "shared/PrefKeys.hpp"

#include <gtest/gtest.h>

namespace dz::keys {
namespace {

TEST(PrefKeys, ComposedKeysUsePlainDecimals)
{
    EXPECT_EQ(SaveTriggerKey(0, SaveField::PosX), "saveTriggerId_0_posX");
    EXPECT_EQ(SaveTriggerKey(12, SaveField::PosX), "saveTriggerId_12_posX");
    EXPECT_EQ(SaveTriggerKey(3, SaveField::RotZ), "saveTriggerId_3_rotZ");
    EXPECT_EQ(AchievementKey(AchievementType::EnemyKill, AchievementField::Value), "AchEnemyKillValue");
    EXPECT_EQ(AchievementKey(AchievementType::HeadShot, AchievementField::Collected), "AchHeadShotCollected");
}

TEST(PrefKeys, OnlyTheExactModeTextIsTheBattleRoyale)
{
    EXPECT_TRUE(IsBattleRoyale("Battle Royale Mode"));
    // Case, a trailing space and the empty text each count as a difference: nothing is trimmed or
    // folded.
    for (std::string_view other :
         {"", "battle royale mode", "BATTLE ROYALE MODE", "Battle Royale Mode ", "Campaign Mode"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(IsBattleRoyale(other));
    }
}

} // namespace
} // namespace dz::keys
