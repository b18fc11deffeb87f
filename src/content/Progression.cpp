/*
 * Builds the achievement and mission interfaces as object trees and ties their widgets to the
 * fields of the components that run them. Objects wanted later are not made here: the notice, the
 * achievement row and the mission card are handed over as functions that take a World and return a
 * new object. The manager gets its achievements from one constant table, and the screen reaches
 * that manager only when its action runs, so the two can be built in either order. The mission
 * panel goes back to the caller as a set of pointers, which SetMissionPanelOpen uses to show or
 * hide it.
 */
#include "content/Progression.hpp"

#include "content/AdScenes.hpp"
#include "content/Pictures.hpp"
#include "content/Widgets.hpp"
#include "match/GameConfiguration.hpp"
#include "shared/names/Persistent.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "progression/AchievementItem.hpp"
#include "progression/AchievementsManager.hpp"
#include "progression/AchievementsUI.hpp"
#include "progression/DynamicMissionScreen.hpp"
#include "progression/MissionItem.hpp"
#include "progression/MissionSettings.hpp"
#include "progression/UnlockMessage.hpp"
#include "shared/names/MainMenu.hpp"

#include <array>
#include <memory>

namespace dz::content {

namespace {

// The notices draw over every other interface of any scene.
constexpr int kNoticeSortingOrder = 100;

// One row of the achievement table, in plain constants so that the table can be constexpr. The
// count appears both in description and in max, so change them together. The icon is missing
// because it is chosen from type at run time.
struct Definition {
    const char* title;
    const char* description;
    std::int32_t max;
    std::int32_t reward;
    AchievementType type;
};

// Tiers of the same type fill one after another, in this order.
constexpr std::array kDefinitions{
    Definition{"First Blood", "Take down 5 enemies.", 5, 100, AchievementType::EnemyKill},
    Definition{"Squad Breaker", "Take down 20 enemies.", 20, 250, AchievementType::EnemyKill},
    Definition{"One-Soldier Army", "Take down 50 enemies.", 50, 500, AchievementType::EnemyKill},
    Definition{"Legend of the Drop", "Take down 100 enemies.", 100, 1000, AchievementType::EnemyKill},
    Definition{"Steady Aim", "Finish 5 enemies with a head shot.", 5, 150, AchievementType::HeadShot},
    Definition{"Marksman", "Finish 20 enemies with a head shot.", 20, 400, AchievementType::HeadShot},
    Definition{"Ghost Sniper", "Finish 50 enemies with a head shot.", 50, 800, AchievementType::HeadShot},
};

GameObject& UnlockNotice(World& world)
{
    GameObject& root = world.CreateGameObject(std::string(names::persistent::kUnlockMessage));
    RectOf(root);
    auto& message = root.AddComponent<UnlockMessage>();
    // Slides in from above the top edge; the panel is the first child, found by the notice itself.
    message.startPosition = {0.0f, -120.0f, 0.0f};
    Image& plate = AddImage(world, "Panel", root);
    plate.color = {0.10f, 0.12f, 0.16f, 0.92f};
    GameObject& panel = plate.gameObject();
    Place(panel, kCentre, glm::vec2(0.0f), {480.0f, 110.0f});
    // The badge on the left, and the words beside it on two lines: the achievement's title over what kind of
    // notice it is, so that nothing is drawn over the badge.
    message.title = AddText(world, "Title", panel);
    message.icon = AddImage(world, "Icon", panel);
    message.messageType = AddText(world, "MessageType", panel);
    // Measured from the panel's left edge, the badge covers 12 to 98. The words start at 112 and
    // are 356 wide, so they end at 468 and leave 12 free of the panel's 480.
    Place(message.icon->gameObject(), kLeft, {12.0f, 0.0f}, {86.0f, 86.0f}, kLeft);
    Place(message.title->gameObject(), kLeft, {112.0f, 2.0f}, {356.0f, 44.0f}, kBottomLeft);
    Place(message.messageType->gameObject(), kLeft, {112.0f, -2.0f}, {356.0f, 34.0f}, kTopLeft);
    return root;
}

constexpr glm::vec4 kRowPlate{0.12f, 0.15f, 0.21f, 0.92f};
constexpr glm::vec4 kGold{0.95f, 0.70f, 0.20f, 1.0f};
// A row is 54 high, which leaves a gap of 8.
constexpr float kRowStep = 62.0f;

// The index-th row of the screen, one under another from the top of the row group.
GameObject& AchievementRow(World& world, int index)
{
    GameObject& root = world.CreateGameObject(std::string(names::persistent::kAchievementItem));
    // The half step puts a row in the middle of its slot: index 0 lies at -31, index 1 at -93 and
    // index 6 at -403.
    Place(root, kTop, {0.0f, -kRowStep * 0.5f - kRowStep * static_cast<float>(index)}, {1000.0f, 54.0f});
    root.AddComponent<Image>().color = kRowPlate;
    auto& item = root.AddComponent<AchievementItem>();
    item.icon = AddImage(world, "Icon", root);
    Place(item.icon->gameObject(), kLeft, {34.0f, 0.0f}, {44.0f, 44.0f});
    item.title = AddText(world, "Title", root);
    Place(item.title->gameObject(), kLeft, {320.0f, 0.0f}, {520.0f, 40.0f});
    item.reward = AddText(world, "Reward", root);
    Place(item.reward->gameObject(), kRight, {-330.0f, 0.0f}, {120.0f, 40.0f});
    item.reward.Get()->color = kGold;
    GameObject& button =
        AddButton(world, "RewardButton", root, item, &AchievementItem::OnRewardCollectButton).gameObject();
    Place(button, kRight, {-120.0f, 0.0f}, {200.0f, 44.0f});
    button.AddComponent<Image>().color = {0.20f, 0.55f, 0.30f, 1.0f};
    button.AddComponent<Text>().SetText("Collect");
    item.rewardButton = button;
    GameObject& collected = AddWidget(world, "CollectedObject", root);
    // Shares the button's exact place and size, so the two overlap whenever both are active; the
    // item holds a reference to each.
    Place(collected, kRight, {-120.0f, 0.0f}, {200.0f, 44.0f});
    collected.AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.0f};
    collected.AddComponent<Text>().SetText("Collected");
    item.collectedObject = collected;
    return root;
}

GameObject& MissionEntry(World& world)
{
    GameObject& root = world.CreateGameObject(std::string(names::persistent::kMissionItem));
    Place(root, kCentre, glm::vec2(0.0f), {260.0f, 300.0f});
    auto& item = root.AddComponent<MissionItem>();
    // The button sits on the root, so it belongs to the card as a whole rather than to one of its
    // parts.
    item.btn_Mission = root.AddComponent<Button>();
    // Each at its rectangle's defaults, so that the card's column layout leaves them where a designer put them.
    item.img_MissionSprite = AddImage(world, "img_MissionSprite", root);
    RectOf(item.img_MissionSprite->gameObject());
    item.txt_LevelCount = AddText(world, "txt_LevelCount", root);
    RectOf(item.txt_LevelCount->gameObject());
    item.txt_Loading = AddText(world, "txt_Loading", root);
    RectOf(item.txt_Loading->gameObject());
    item.txt_MissionName = AddText(world, "txt_MissionName", root);
    RectOf(item.txt_MissionName->gameObject());
    return root;
}

} // namespace

// Meant to run once for a world: neither this nor BuildAchievementsManager looks for existing
// objects, so a second call would make a second set.
void AddPersistentManagers(World& world)
{
    BuildAchievementsManager(world);
    BuildAdsManager(world);
    // The game values' first-run defaults are written from launch, before any menu or level reads them.
    world.CreateGameObject(std::string(names::persistent::kGameConfiguration)).AddComponent<GameConfiguration>();
}

AchievementsManager& BuildAchievementsManager(World& world)
{
    GameObject& root = world.CreateGameObject(std::string(names::persistent::kAchievementsManager));
    auto& manager = root.AddComponent<AchievementsManager>();
    GameObject& canvas = world.CreateGameObject(std::string(names::persistent::kAchievementsCanvas), &root);
    canvas.AddComponent<Canvas>().sortingOrder = kNoticeSortingOrder;
    manager.canvasObj = canvas;
    manager.fileName = "achievements.json";
    manager.unlockMessage = UnlockNotice;
    Sprite killIcon = Badge("achievement_enemy_kill", 96, {0.85f, 0.30f, 0.25f}, Sign::Crosshair);
    Sprite headShotIcon = Badge("achievement_head_shot", 96, {0.95f, 0.70f, 0.20f}, Sign::Head);
    // Keeps the table's order, on which the tiers depend. The two badges are made once, before the
    // loop, and used for every entry of their type.
    for (const Definition& d : kDefinitions) {
        ItemData item;
        item.Title = d.title;
        item.description = d.description;
        item.max = d.max;
        item.valueOfReward = d.reward;
        item.type = d.type;
        // Whatever is not a head shot gets the crosshair, so a new type needs a case of its own
        // here to look different.
        item.icon = d.type == AchievementType::HeadShot ? headShotIcon : killIcon;
        manager.data.gameAchievements.push_back(std::move(item));
    }
    return manager;
}

AchievementsUI& BuildAchievementsScreen(World& world, GameObject* parent)
{
    GameObject& root = world.CreateGameObject(std::string(names::main_menu::kAchievementsScreen), parent);
    Stretch(root);
    auto& screen = root.AddComponent<AchievementsUI>();
    // Rows numbered as they are made, for their place in the column.
    screen.itemTemplate = [made = std::make_shared<int>(0)](World& w) -> GameObject& {
        return AchievementRow(w, (*made)++);
    };
    GameObject& group = AddWidget(world, "AchievementsGroup", root);
    // Seven is the number of entries in kDefinitions, giving a height of 434. Raise it when adding
    // one, or the last row falls below the group.
    Place(group, kCentre, {0.0f, -40.0f}, {1000.0f, 7.0f * kRowStep});
    screen.uiGroup = group;
    // The collected share fills a bar over its empty track.
    Image& track = AddImage(world, "CollectedBarTrack", root);
    Place(track.gameObject(), kTop, {-90.0f, -160.0f}, {640.0f, 24.0f});
    track.color = {0.20f, 0.22f, 0.28f, 1.0f};
    screen.filler = AddImage(world, "CollectedBar", root);
    // Must match the track's rectangle, since what the bar leaves uncovered shows the share still
    // to collect.
    Place(screen.filler->gameObject(), kTop, {-90.0f, -160.0f}, {640.0f, 24.0f});
    screen.filler.Get()->color = kGold;
    screen.ratioText = AddText(world, "RatioText", root);
    // The bar covers -410 to 230 and this text 250 to 410, so together they are centred on the
    // screen.
    Place(screen.ratioText->gameObject(), kTop, {330.0f, -160.0f}, {160.0f, 40.0f});
    Image& badgeLook = AddImage(world, "CompletedCounter", root);
    badgeLook.color = {0.80f, 0.20f, 0.18f, 1.0f};
    GameObject& badge = badgeLook.gameObject();
    Place(badge, kTop, {250.0f, -90.0f}, {56.0f, 56.0f});
    // Left for the screen to find on first use, as a designer who forgot to set it would.
    Text& count = AddText(world, "CounterText", badge);
    Place(count.gameObject(), kCentre, glm::vec2(0.0f), {56.0f, 40.0f});
    screen.completedCounter = badge;
    return screen;
}

// Returns an action that may outlive the screen: it holds a Ref, not a plain reference, and does
// nothing once the screen is gone. The manager is looked up at each call, and without one the call
// does nothing either.
std::function<void()> ShowStartDetailAction(AchievementsUI& screen)
{
    Ref<AchievementsUI> target(screen);
    return [target] {
        AchievementsUI* ui = target.Get();
        if (ui == nullptr) {
            return;
        }
        if (AchievementsManager* manager = AchievementsManager::Instance(ui->GetWorld()).Get()) {
            manager->ShowStartDetail(ui);
        }
    };
}

// The returned pointers own nothing and are good only while the panel's objects exist.
MissionPanel BuildMissionPanel(World& world, GameObject* parent)
{
    MissionPanel parts;
    GameObject& panel = world.CreateGameObject(std::string(names::main_menu::kMoreMissionPanel), parent);
    RectOf(panel);
    parts.panel = &panel;
    parts.group = &panel.AddComponent<CanvasGroup>();
    // Starts closed. This has to follow the line that sets parts.group, which the call
    // dereferences.
    SetMissionPanelOpen(parts, false);
    auto& screen = panel.AddComponent<DynamicMissionScreen>();
    screen.link = MissionSettings::Of(world).link;
    screen.itemTemplate = MissionEntry;
    GameObject& container = AddWidget(world, std::string(names::main_menu::kMissionItemsContainer), panel);
    RectOf(container);
    screen.pnl_MissionItemsContainer = container;
    parts.screen = &screen;
    return parts;
}

// Changes all three together: opacity alone would leave an invisible panel that still takes clicks
// meant for what lies beneath. The object itself is not deactivated. The group must be set, as it
// is in what BuildMissionPanel returns.
void SetMissionPanelOpen(const MissionPanel& panel, bool open)
{
    panel.group->SetAlpha(open ? 1.0f : 0.0f);
    panel.group->interactable = open;
    panel.group->blocksRaycasts = open;
}

} // namespace dz::content
