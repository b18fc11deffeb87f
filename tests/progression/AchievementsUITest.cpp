/*
 * Checks the achievements screen, its unlock notices and the entry poses of TweenerUI in small
 * worlds built by hand, without the menu scene. The fixture gives the manager two known
 * achievements, builds the screen over them and opens it, so each test starts with visible rows.
 * Progress enters through UpdateAchievements or by writing the current values directly, and the
 * results are read from the widgets, the manager's data and the saved file. Time moves only
 * through ticks of a sixtieth of a second, which lets the notice test count frames exactly.
 */
#include "progression/AchievementsUI.hpp"
#include "content/Progression.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/UiView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "progression/AchievementItem.hpp"
#include "progression/AchievementsManager.hpp"
#include "progression/ProgressFile.hpp"
#include "progression/TweenerUI.hpp"
#include "progression/TwoDigit.hpp"
#include "progression/UnlockMessage.hpp"
#include "support/TempDir.hpp"
#include "support/WorldFixture.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace dz {
namespace {

// Holds a world with a manager and an opened screen over two achievements, the first at 3 of 5 and
// the second at 0 of 5. The manager and screen pointers belong to the world and are valid only
// while it lives.
class AchievementsUITest : public ::testing::Test {
  protected:
    AchievementsUITest()
    {
        WorldOptions options = WorldOptions::Quiet();
        options.dataFolder = dir.Path();
        world = std::make_unique<World>(options);
        world->GetTimeline().ToMemory();
        // The manager comes first and its list is replaced before the screen is built, so the
        // screen shows these two entries and not the ones the builder put in.
        manager = &content::BuildAchievementsManager(*world);
        ItemData a;
        a.Title = "Five";
        a.max = 5;
        a.values.current = 3;
        a.valueOfReward = 7;
        ItemData b;
        b.Title = "Heads";
        b.max = 5;
        b.type = AchievementType::HeadShot;
        manager->data.gameAchievements = {a, b};
        screen = &content::BuildAchievementsScreen(*world, nullptr);
        Step();
        // ShowStartDetailAction returns a callable, and the second pair of parentheses runs it at
        // once to open the screen.
        content::ShowStartDetailAction (*screen)();
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            world->Tick(1.0f / 60.0f);
        }
    }
    AchievementItem& Row(std::size_t i) const
    {
        return *screen->uiGroup->Children().at(i)->GetComponent<AchievementItem>();
    }
    // Reads the file from disk. A missing or unreadable one gives an empty list, which fails a
    // comparison with the expected entries.
    std::vector<ItemValue> Saved() const
    {
        std::ifstream in(dir.Path() / "achievements.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string why;
        return ReadProgressFile(text.str(), why).value_or(std::vector<ItemValue>{});
    }

    // Must stay above the world: members are destroyed in reverse, so the folder outlives
    // everything that may write to it.
    test::TempDir dir;
    std::unique_ptr<World> world;
    AchievementsManager* manager = nullptr;
    AchievementsUI* screen = nullptr;
};

TEST_F(AchievementsUITest, ARowShowsItsDefinitionAndTheCollectButtonOnlyOnceFinished)
{
    ASSERT_EQ(screen->uiGroup->Children().size(), 2u);
    AchievementItem& row = Row(0);
    EXPECT_EQ(row.title->GetText(), "Five");
    EXPECT_EQ(row.reward->GetText(), "07");
    EXPECT_FALSE(row.rewardButton->ActiveSelf());
    EXPECT_FALSE(row.collectedObject->ActiveSelf());
    EXPECT_FALSE(manager->data.gameAchievements[0].values.isCompleted);

    // The first entry starts at 3 of 5, so these two kills bring it exactly to its maximum.
    manager->UpdateAchievements(AchievementType::EnemyKill, 1);
    manager->UpdateAchievements(AchievementType::EnemyKill, 1);
    // The badge is right at once, with no frame run in between, while the row still waits for its
    // refresh.
    EXPECT_EQ(screen->counterText->GetText(), "01");
    // Rows refresh when they are next shown.
    screen->gameObject().SetActive(false);
    screen->gameObject().SetActive(true);
    Step();
    EXPECT_TRUE(row.rewardButton->ActiveSelf());
    EXPECT_TRUE(manager->data.gameAchievements[0].values.isCompleted);

    ASSERT_TRUE(row.rewardButton->GetComponent<Button>()->Click());
    EXPECT_FALSE(row.rewardButton->ActiveSelf());
    EXPECT_TRUE(row.collectedObject->ActiveSelf());
    EXPECT_EQ(manager->CompletedCount(), 0);
    EXPECT_FALSE(screen->completedCounter->ActiveSelf());
    EXPECT_EQ(screen->ratioText->GetText(), "01 / 02");
    // Both entries are written, the untouched one included: 3 + 2 kills give 5 with both flags
    // set, and the second stays at 0 with neither.
    EXPECT_EQ(Saved(), (std::vector<ItemValue>{{5, true, true}, {0, false, false}}));
}

TEST_F(AchievementsUITest, TheBarTheRatioAndTheBadge)
{
    screen->ShowCollected(3, 10);
    // The fill is the collected share, 3 / 10 = 0.3.
    EXPECT_FLOAT_EQ(screen->filler->FillAmount(), 0.3f);
    EXPECT_EQ(screen->ratioText->GetText(), "03 / 10");
    screen->ShowCompleted(0);
    EXPECT_FALSE(screen->completedCounter->ActiveSelf());
    screen->ShowCompleted(1);
    EXPECT_TRUE(screen->completedCounter->ActiveSelf());
    EXPECT_EQ(screen->counterText->GetText(), "01");
    // Two is the least width and not a limit: 5 gains a zero, 100 keeps its three digits, and -5
    // already fills two places with its sign.
    for (auto [value, text] : {std::pair{0, "00"}, {5, "05"}, {12, "12"}, {100, "100"}, {-5, "-5"}}) {
        EXPECT_EQ(TwoDigitForm(value), text);
    }
}

TEST_F(AchievementsUITest, EachNoticeLeavesFourAndAHalfSecondsAfterItCame)
{
    // One short of the maximum of 5, so a single update finishes each and raises its notice at a
    // chosen frame.
    manager->data.gameAchievements[0].values.current = 4;
    manager->data.gameAchievements[1].values.current = 4;
    manager->UpdateAchievements(AchievementType::EnemyKill, 1);
    // The second notice comes 60 frames after the first, and the Step after it makes 61.
    Step(60);
    manager->UpdateAchievements(AchievementType::HeadShot, 1);
    Step();
    GameObject& canvas = *manager->canvasObj.Get();
    ASSERT_EQ(canvas.Children().size(), 2u);
    EXPECT_EQ(canvas.Children()[1]->GetComponent<UnlockMessage>()->title->GetText(), "Heads") << "drawn on top";
    auto* first = canvas.Children()[0]->GetComponent<UnlockMessage>();
    EXPECT_EQ(first->rectTransform->transform().LocalPosition(), first->startPosition);
    // 61 frames have passed since the first came; each leaves 270 frames (4.5 s) after its own start.
    Step(268 - 61);
    // Frame 268 is two short of the first notice's 270, and the next step to 272 goes just past
    // it.
    EXPECT_EQ(canvas.Children().size(), 2u);
    Step(4);
    EXPECT_EQ(canvas.Children().size(), 1u);
    EXPECT_EQ(canvas.Children()[0]->GetComponent<UnlockMessage>()->title->GetText(), "Heads");
    // The second notice came at frame 60 and is due at 60 + 270 = 330, so it is still there at 328
    // and gone at 332.
    Step(328 - 272);
    EXPECT_EQ(canvas.Children().size(), 1u);
    Step(4);
    EXPECT_TRUE(canvas.Children().empty());
}

TEST(TweenerUITest, AnElementTakesItsEntryPoseWheneverItIsShown)
{
    World world(WorldOptions::Quiet());
    GameObject& element = world.CreateGameObject("Element");
    auto& rect = element.AddComponent<RectTransform>();
    auto& tweener = element.AddComponent<TweenerUI>();
    // The first vector of each tween is the entry pose. The two work on different properties, so
    // one tick must apply both.
    tweener.tweens = {{{10, 20, 0}, {}, 0.1f, 0.5f, TweenType::position},
                      {{0, 0, 0}, {1, 1, 1}, 0.1f, 0.2f, TweenType::scale}};
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(10, 20));
    EXPECT_EQ(element.transform().LocalScale(), glm::vec3(0.0f)) << "invisible until something scales it";
    ASSERT_TRUE(tweener.currentScalingTween.has_value());
    // Only position and scale are listed, so no rotation tween may become current.
    EXPECT_FALSE(tweener.currentRotationTween.has_value());
    // Moved off its entry scale first, otherwise the check after showing it again would pass
    // without the pose being reapplied.
    element.transform().SetLocalScale(glm::vec3(1.0f));
    element.SetActive(false);
    element.SetActive(true);
    EXPECT_EQ(element.transform().LocalScale(), glm::vec3(0.0f));
}

// What a player sees of an entry pose: the element drawn where its entry puts it each time it is shown, wherever
// it had been moved to while shown, and the pose held after its animation step comes (which moves nothing).
TEST(TweenerUITest, AShownElementIsDrawnAtItsEntryPoseEveryTimeItShows)
{
    World world(WorldOptions::Quiet());
    GameObject& canvas = world.CreateGameObject("Screen");
    canvas.AddComponent<Canvas>();
    GameObject& element = world.CreateGameObject("Panel", &canvas);
    auto& rect = element.AddComponent<RectTransform>();
    // Anchor and pivot are the parent's top left corner, where the anchored y grows upwards and
    // the drawn y downwards: an anchored (40, -60) is drawn at (40, 60).
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f, 1.0f);
    rect.sizeDelta = {100, 50};
    element.AddComponent<Image>();
    element.AddComponent<TweenerUI>().tweens = {{{40, -60, 0}, {300, -300, 0}, 0.1f, 0.5f, TweenType::position}};
    // 1280 x 720 pixels: one pixel a canvas unit.
    auto drawnAt = [&] {
        UiView ui = BuildUi(world, 1280, 720, nullptr);
        const UiElement* drawn = ui.ElementOf(element);
        return drawn != nullptr ? drawn->min : glm::vec2(-1.0f);
    };
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(drawnAt(), glm::vec2(40, 60));
    // Two rounds, so that a pose applied only the first time it is shown again would be caught.
    for (int shown = 0; shown < 2; ++shown) {
        SCOPED_TRACE(shown);
        // Moved well away while shown, and checked there, so that the return to (40, 60) is a
        // visible change.
        rect.anchoredPosition = {500, -500};
        ASSERT_EQ(drawnAt(), glm::vec2(500, 500));
        element.SetActive(false);
        world.Tick(1.0f / 60.0f);
        element.SetActive(true);
        world.Tick(1.0f / 60.0f);
        EXPECT_EQ(drawnAt(), glm::vec2(40, 60)) << "back at its entry pose";
        // Sixty ticks are one second of world time. Had the animation step carried the element to
        // its second vector, it would be drawn at (300, 300) by now.
        for (int frame = 0; frame < 60; ++frame) {
            world.Tick(1.0f / 60.0f);
        }
        EXPECT_EQ(drawnAt(), glm::vec2(40, 60)) << "and still there after its animation step";
    }
}

} // namespace
} // namespace dz
