/*
 * Drives the built main menu from load to collected reward and back, checking the drawn screen,
 * the manager's data and the written file against one another. The fixture builds a world over a
 * temporary folder, and LoadMenu loads the scene into it. Progress is fed straight into the
 * manager, while presses go through Tap, which needs the object to be tappable in the layout and
 * then runs a frame. Saved reads the file back from disk, so it shows what was really written and
 * not what the manager holds in memory.
 */
#include "content/BuildList.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/render/UiTap.hpp"
#include "platform/render/UiView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "progression/AchievementItem.hpp"
#include "progression/AchievementsManager.hpp"
#include "progression/AchievementsUI.hpp"
#include "progression/ProgressFile.hpp"
#include "shared/PrefKeys.hpp"
#include "support/Finger.hpp"
#include "support/TempDir.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace dz {
namespace {

// The main menu's achievements screen as a player reaches it: pressed where it is drawn, in the window's layout.
class AchievementsScreenTest : public ::testing::Test {
  protected:
    AchievementsScreenTest()
    {
        // The folder goes into the options before the World is built from them, so the save file
        // lands in the temporary directory that Saved reads.
        WorldOptions options = WorldOptions::Quiet();
        options.dataFolder = dir.Path();
        world = std::make_unique<World>(options);
        world->GetTimeline().ToMemory();
        world->Prefs().SetInt(keys::kRate, 1);
        content::RegisterScenes(*world);
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            world->Tick(1.0f / 60.0f);
        }
    }
    void LoadMenu()
    {
        world->Scenes().LoadScene(std::string(scenes::kMainMenu));
        Step(2);
    }
    // Looked up at each call, so no reference to a manager is carried over a scene load.
    AchievementsManager& Store() { return *AchievementsManager::Instance(*world).Get(); }

    // Whether a finger at the object's drawn centre would press it.
    bool Drawn(GameObject* object) const
    {
        // WhyNotTappable answers with a reason, and an empty one means that a finger would reach
        // the object. The point it fills in is not used here.
        UiView ui = BuildUi(*world, 640, 360, nullptr);
        glm::vec2 at(0.0f);
        return object != nullptr && WhyNotTappable(ui, *object, at).empty();
    }
    void Tap(GameObject* object, const char* what)
    {
        // A failed ASSERT returns from this helper only, so the calling test still runs its next
        // lines.
        ASSERT_NE(object, nullptr) << what;
        ASSERT_TRUE(test::Tapped(*world, *object)) << what;
        Step();
    }
    GameObject* Find(const char* name) const { return world->Find(name, true); }
    std::string TextOf(const char* name) const { return Find(name)->GetComponent<Text>()->GetText(); }
    std::vector<AchievementItem*> Rows() const
    {
        // Rows keep the order of the group's children, which the test relies on when it pairs
        // rows[i] with gameAchievements[i].
        std::vector<AchievementItem*> rows;
        for (GameObject* row : Find("AchievementsGroup")->Children()) {
            rows.push_back(row->GetComponent<AchievementItem>());
        }
        return rows;
    }
    // A file that is absent or does not parse gives an empty list, so check the size before
    // indexing the result.
    std::vector<ItemValue> Saved() const
    {
        std::ifstream in(dir.Path() / "achievements.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string why;
        return ReadProgressFile(text.str(), why).value_or(std::vector<ItemValue>{});
    }

    // Declared before the world, so the folder exists when the world is built and is removed only
    // after the world is destroyed.
    test::TempDir dir;
    std::unique_ptr<World> world;
};

TEST_F(AchievementsScreenTest, TheMainScreenOpensTheAchievementsWhereARewardIsCollectedAndBackLeadsHome)
{
    // Five kills in a match finish the first tier; the player comes back to the menu.
    LoadMenu();
    for (int i = 0; i < 5; ++i) {
        Store().UpdateAchievements(AchievementType::EnemyKill, 1);
    }
    LoadMenu();

    GameObject* open = Find("ShowStartDetail");
    ASSERT_NE(open, nullptr) << "the main screen has an achievements button";
    EXPECT_EQ(open->GetComponent<Text>()->GetText(), "Achievements");
    // Taken after the second load, because these pointers belong to the rows of the scene now
    // loaded.
    std::vector<AchievementItem*> rows = Rows();
    ASSERT_EQ(rows.size(), Store().data.gameAchievements.size());
    EXPECT_FALSE(Drawn(rows[0]->rewardButton.Get())) << "the screen is closed";
    Tap(open, "the achievements button");

    EXPECT_FALSE(Drawn(open)) << "the main screen gave way";
    EXPECT_EQ(rows[0]->title->GetText(), "First Blood");
    EXPECT_TRUE(Drawn(rows[0]->rewardButton.Get())) << "the finished tier offers its reward";
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_FALSE(rows[i]->rewardButton->ActiveInHierarchy()) << i;
    }
    // Shown finished: its completed flag is set, the others' are not.
    EXPECT_TRUE(Store().data.gameAchievements[0].values.isCompleted);
    EXPECT_FALSE(Store().data.gameAchievements[1].values.isCompleted);
    ASSERT_FALSE(Saved().empty());
    EXPECT_TRUE(Saved()[0].isCompleted) << "the flag is in the file once shown, before anything else is saved";
    // The badge counts finished tiers whose reward is still waiting, the ratio counts collected
    // rewards. One finished and none collected therefore reads 01 and 00 / 07, and collecting
    // turns that into a hidden badge and 01 / 07.
    EXPECT_TRUE(Find("CompletedCounter")->ActiveInHierarchy());
    EXPECT_EQ(TextOf("CounterText"), "01");
    EXPECT_EQ(TextOf("RatioText"), "00 / 07");

    Tap(rows[0]->rewardButton.Get(), "the collect button");
    EXPECT_FALSE(rows[0]->rewardButton->ActiveInHierarchy());
    EXPECT_TRUE(rows[0]->collectedObject->ActiveInHierarchy());
    EXPECT_FALSE(Find("CompletedCounter")->ActiveInHierarchy()) << "nothing left to collect";
    EXPECT_EQ(TextOf("RatioText"), "01 / 07");
    // Read again after the tap, since the earlier reads hold the state before collecting.
    std::vector<ItemValue> saved = Saved();
    ASSERT_EQ(saved.size(), rows.size());
    EXPECT_EQ(saved[0].current, 5);
    EXPECT_TRUE(saved[0].isCompleted) << "the flag set when shown is in the file";
    EXPECT_TRUE(saved[0].isRewadCollect);
    EXPECT_FALSE(saved[1].isCompleted);

    Tap(Find("OnBackButtonClick"), "the back button");
    EXPECT_FALSE(Drawn(Find("OnBackButtonClick")));
    EXPECT_TRUE(Drawn(Find("newGame"))) << "back on the main screen";
    EXPECT_TRUE(Drawn(open));
}

} // namespace
} // namespace dz
