#pragma once

#include <functional>

namespace dz {
class AchievementsManager;
class AchievementsUI;
class CanvasGroup;
class DynamicMissionScreen;
class GameObject;
class World;
} // namespace dz

// The progression's scene pieces: the achievements manager with its definitions and its notice canvas, the
// achievements screen and the more-missions panel, each a function the hosting scene calls. Object names follow
// the fields that refer to them.
namespace dz::content {

// The persistent managers every scene a run can start from carries: "AchievementsManager", "AdsManager" and
// "GameConfiguration", each kept across loads, one per World; a later copy stands down on its own.
void AddPersistentManagers(World& world);

// "AchievementsManager", kept across loads, with "AchievementsCanvas" (the notices' canvas) below it.
AchievementsManager& BuildAchievementsManager(World& world);

// "AchievementsScreen" under parent: rows in "AchievementsGroup", "CollectedBar", "RatioText" and the badge
// "CompletedCounter" with its "CounterText". Rows are "AchievementItem" with "Title", "Reward", "Icon",
// "RewardButton" and "CollectedObject".
AchievementsUI& BuildAchievementsScreen(World& world, GameObject* parent);
// What the screen's open button runs: attaches the screen to the live manager, which recounts the badges.
std::function<void()> ShowStartDetailAction(AchievementsUI& screen);

struct MissionPanel {
    GameObject* panel = nullptr;
    DynamicMissionScreen* screen = nullptr;
    // Hidden until opened: see transparent, takes no input. The panel itself stays active so that its entries'
    // picture downloads run while it is closed.
    CanvasGroup* group = nullptr;
};
// "MoreMissionPanel" under parent, hidden, with the container "pnl_MissionItemsContainer". Entries are
// "MissionItem N" (the entry's button) with "img_MissionSprite", "txt_LevelCount", "txt_Loading" and
// "txt_MissionName". The list address is the World's MissionSettings link.
MissionPanel BuildMissionPanel(World& world, GameObject* parent);
void SetMissionPanelOpen(const MissionPanel& panel, bool open);

} // namespace dz::content
