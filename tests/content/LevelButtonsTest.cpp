#include "content/LevelParts.hpp"
#include "hud/UIController.hpp"
#include "match/LootBoxController.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/kit/Weapon.hpp"
#include "platform/render/UiView.hpp"
#include "platform/ui/Button.hpp"
#include "shared/PrefKeys.hpp"
#include "shared/names/Levels.hpp"
#include "support/LevelFixture.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz::content {
namespace {

// Every button a player must press in a level sits on a canvas and is reached by the window's hit test at its
// centre whenever it is shown: a button drawn nowhere, or under another target, cannot be pressed on a phone.
class LevelButtonsTest : public test::LevelFixture {
  protected:
    void ExpectShownButtonsTappable(const std::vector<std::string>& mustShow)
    {
        test::ExpectShownButtonsTappable(world, mustShow);
    }
    void Press(Key key)
    {
        Input::Of(world).PressKey(key);
        Step();
    }
    // The views every match has, each checked open, then closed again.
    void ExpectViewsTappable()
    {
        {
            SCOPED_TRACE("pause menu");
            Tap("openPauseMenu");
            ExpectShownButtonsTappable({"Resume", "Options", "Main Menu", "Load Game", "Save Game"});
        }
        {
            SCOPED_TRACE("save view");
            Tap("Save Game");
            std::string slot(names::levels::kSaveSlotPrefix);
            ExpectShownButtonsTappable({slot + "1", slot + "2", slot + "3", std::string(names::levels::kHideMenus)});
            Tap("hideMenus");
        }
        {
            SCOPED_TRACE("load view");
            Tap("Load Game");
            ExpectShownButtonsTappable(
                {std::string(names::levels::kLoadSlotPrefix) + "1", std::string(names::levels::kCloseLoadGame)});
            Tap("closeLoadGame");
        }
        Tap("Resume");
        {
            SCOPED_TRACE("end panel");
            Press(Key::End);
            ExpectShownButtonsTappable({"Restart", "MainMenu"});
            Press(Key::End);
        }
    }
};

TEST_F(LevelButtonsTest, TheCampaignsButtonsAreTappableWhereverTheyAreShown)
{
    LoadCampaign();
    {
        SCOPED_TRACE("match");
        ExpectShownButtonsTappable({"FireButton", "ReloadButton", "openPauseMenu"});
    }
    ExpectViewsTappable();

    // The first objective, walked into: its button, its briefing, and the popup after it.
    auto* player = world.FindObjectOfType<FirstPersonPlayer>();
    ASSERT_NE(player, nullptr);
    player->transform().SetPosition(Object("Objective1").transform().Position());
    Step(3);
    {
        SCOPED_TRACE("in the objective");
        ExpectShownButtonsTappable({"ObjectiveButton"});
    }
    Tap("ObjectiveButton");
    Step();
    {
        SCOPED_TRACE("briefing");
        ExpectShownButtonsTappable({"SkipVideo"});
    }
    ASSERT_TRUE(AdvanceUntil([&] { return Active("Popup"); }, 10.0)) << "the objective never completed";
    {
        SCOPED_TRACE("popup");
        ExpectShownButtonsTappable({"DismisPopUp"});
    }
    Tap("DismisPopUp");
    EXPECT_FALSE(Active("Popup"));
}

// The kit's reticle shows the pick-up button while the view is on a pickup and hides it when it leaves; pressing
// it collects what the reticle is on.
TEST_F(LevelButtonsTest, ThePickUpButtonShowsWhileTheReticleIsOnAPickupAndPicksItUp)
{
    LoadCampaign();
    auto* player = world.FindObjectOfType<FirstPersonPlayer>();
    ASSERT_NE(player, nullptr);
    glm::vec3 at = player->transform().Position();
    glm::vec3 ahead = player->transform().Forward();
    world.Instantiate(WeaponPickup(kShotgunSlot), at + ahead * 3.0f, glm::quat(1, 0, 0, 0));
    Step(3);
    EXPECT_TRUE(Active("PickUpButton"));
    ExpectShownButtonsTappable({"PickUpButton"});

    player->transform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    Step(2);
    EXPECT_FALSE(Active("PickUpButton")) << "the view has left it";
    player->transform().SetRotation(glm::quat(1, 0, 0, 0));
    Step(2);
    ASSERT_TRUE(Active("PickUpButton"));
    Tap("PickUpButton");
    Step(2);
    EXPECT_TRUE(player->WeaponAt(kShotgunSlot)->owned);
    EXPECT_EQ(world.Find("ShotgunPickup"), nullptr);
    EXPECT_FALSE(Active("PickUpButton")) << "nothing left to pick up";
}

TEST_F(LevelButtonsTest, TheBattleRoyalesButtonsAreTappableWhereverTheyAreShown)
{
    Load(keys::kBattleRoyaleMode, scenes::kBattleRoyale);
    ASSERT_TRUE(AdvanceUntil([&] { return Active("JumpButton"); }, 120.0));
    {
        SCOPED_TRACE("in the helicopter");
        ExpectShownButtonsTappable({"JumpButton"});
    }
    Press(Key::Escape);
    {
        SCOPED_TRACE("paused in the helicopter");
        ExpectShownButtonsTappable({"Resume"});
    }
    Press(Key::Escape);
    Tap("JumpButton");
    ASSERT_TRUE(AdvanceUntil([&] { return Active("ParachuteButton"); }, 10.0));
    {
        SCOPED_TRACE("in free fall");
        ExpectShownButtonsTappable({"ParachuteButton"});
    }
    Tap("ParachuteButton");
    ASSERT_TRUE(AdvanceUntil([&] { return Active("openPauseMenu"); }, 120.0)) << "the fall never landed";
    {
        SCOPED_TRACE("on the ground");
        ExpectShownButtonsTappable({"FireButton", "ReloadButton", "openPauseMenu"});
    }
    // The drone's loot box, once it is down: its offer, the video and the gift.
    LootBoxController* box = nullptr;
    ASSERT_TRUE(AdvanceUntil(
        [&] {
            box = world.FindObjectOfType<LootBoxController>();
            return box != nullptr && box->transform().Parent() == nullptr && box->transform().Position().y < 1.0f;
        },
        60.0))
        << "no loot box came down";
    Advance(1.0);
    {
        // The zone's countdown, shown with the drone, is drawn on the HUD where the player reads it.
        UiView view = BuildUi(world, 640, 360, nullptr);
        const UiElement* countdown = view.ElementOf(Object("WaitTimeText"));
        ASSERT_NE(countdown, nullptr) << "the zone's countdown is not drawn";
        glm::vec2 middle(0.0f);
        EXPECT_TRUE(view.VisibleCentre(*countdown, middle));
        EXPECT_NE(countdown->text, "");
    }
    world.FindObjectOfType<FirstPersonPlayer>()->transform().SetPosition(box->transform().Position() +
                                                                         glm::vec3(0.0f, 0.2f, 1.0f));
    ASSERT_TRUE(AdvanceUntil([&] { return Active("btn_OpenBox"); }, 5.0));
    {
        SCOPED_TRACE("at the loot box");
        ExpectShownButtonsTappable({"btn_OpenBox"});
    }
    Tap("btn_OpenBox");
    Step();
    {
        SCOPED_TRACE("the box's offer");
        ExpectShownButtonsTappable({"btn_WatchVideo", "btn_Cancel"});
    }
    Tap("btn_WatchVideo");
    ASSERT_TRUE(AdvanceUntil([&] { return Active("btn_CollectReward"); }, 10.0)) << "the video paid nothing";
    {
        SCOPED_TRACE("the box's gift");
        ExpectShownButtonsTappable({"btn_CollectReward"});
    }
    Tap("btn_CollectReward");
    Step();
    EXPECT_FALSE(Active("btn_CollectReward"));
    ExpectViewsTappable();
}

// The ad demo's own column and its banner strip each hold their buttons apart, so each is pressed by a finger.
TEST_F(LevelButtonsTest, TheAdDemosButtonsAreTappable)
{
    content::RegisterScenes(world);
    world.Scenes().LoadScene(scenes::kAdDemo);
    Step();
    Step();
    const std::vector<std::string> buttons = {"OnClickInter",     "OnClickRewarded", "ShowBannerLow",
                                              "ShowBannerMedium", "ShowLargeBanner", "HideLargeBanner"};
    ExpectShownButtonsTappable(buttons);
    // A finger still finds a sliver of a covered button, so the drawn rectangles are held apart too.
    UiView view = BuildUi(world, 640, 360, nullptr);
    std::vector<const UiElement*> drawn;
    for (const UiElement& e : view.elements) {
        if (std::find(buttons.begin(), buttons.end(), e.name) != buttons.end()) {
            drawn.push_back(&e);
        }
    }
    ASSERT_EQ(drawn.size(), buttons.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            const UiElement& a = *drawn[i];
            const UiElement& b = *drawn[j];
            bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
    }
    Tap("ShowLargeBanner");
    Tap("HideLargeBanner");
}

} // namespace
} // namespace dz::content
