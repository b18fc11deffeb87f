#include "LootBoxScene.hpp"

#include "ads/AdsManager.hpp"
#include "match/LootBoxScreen.hpp"
#include "match/myGameManager.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Image.hpp"

#include <gtest/gtest.h>
#include <string>

namespace dz {
namespace {

content::LootBoxSpec MoneyBox(const char* name)
{
    GameGifts gifts;
    gifts.digitalCurrency = {"Dollars", 50, 100};
    return {name, GiftType::DigitalCurrency, gifts, "gift_money"};
}

class LootBoxScreenTest : public test::LootBoxScene {
  protected:
    // What the panels show, by object name.
    struct Panels {
        bool open, backdrop, watch, noVideo, collect, cancel;
    };
    Panels Showing() const
    {
        return {Shown("btn_OpenBox"), Shown("Backdrop"),          Shown("pnl_WatchVideo"),
                Shown("pnl_NoVideo"), Shown("pnl_CollectReward"), Shown("btn_Cancel")};
    }
    void ExpectClosed()
    {
        Panels p = Showing();
        EXPECT_FALSE(p.backdrop || p.watch || p.noVideo || p.collect) << "every panel closed";
    }
    // The match manager, which answers the open-box button, and an ad manager with nothing to show.
    void AddManagers()
    {
        world.CreateGameObject("GameManager").AddComponent<myGameManager>();
        AdsManager& ads = world.CreateGameObject("AdsManager").AddComponent<AdsManager>();
        AdsManager::Instance(world) = ads;
        Step();
    }
    // The watch-video panel as the match manager opens it; its video only counts how often it was asked for.
    void OfferVideo()
    {
        ASSERT_TRUE(Click("btn_OpenBox"));
        screen->InitWatchVideoPanel(true, [this] { ++videos; });
    }
    int videos = 0;
};

TEST_F(LootBoxScreenTest, OfTwoBoxesSideBySideTheLastEnteredIsRegisteredAndLeavingEitherClearsIt)
{
    LootBoxController& left = PlaceBox(MoneyBox("Left"), 0);
    LootBoxController& right = PlaceBox(MoneyBox("Right"), 2);
    struct Case {
        const char* name;
        // Where the player goes once it stands in both volumes (which overlap between x 0.5 and 1.5).
        float leaveTo;
    };
    for (const Case c : {Case{"leaves the left box", 2.5f}, Case{"leaves the right box", -0.5f}}) {
        SCOPED_TRACE(c.name);
        WalkTo(-1.5f, 2.0f);
        EXPECT_FALSE(Shown("btn_OpenBox"));
        WalkTo(-1.0f, 1.2f);
        EXPECT_EQ(screen->currentLootBox, &left);
        EXPECT_TRUE(Shown("btn_OpenBox"));
        WalkTo(1.0f, 1.2f);
        EXPECT_EQ(screen->currentLootBox, &right) << "the last entered";
        WalkTo(c.leaveTo, 1.2f);
        EXPECT_FALSE(screen->currentLootBox);
        EXPECT_FALSE(Shown("btn_OpenBox"));
        WalkTo(-10.0f);
    }
}

TEST_F(LootBoxScreenTest, WithNoRewardedVideoTheNoVideoPanelShowsWithoutCancelAndOkClosesIt)
{
    AddManagers();
    LootBoxController& box = PlaceBox(MoneyBox("Box"), 0);
    WalkTo(-1.2f);
    ASSERT_TRUE(Click("btn_OpenBox"));
    Panels p = Showing();
    EXPECT_TRUE(p.backdrop);
    EXPECT_TRUE(p.noVideo);
    EXPECT_FALSE(p.watch);
    EXPECT_FALSE(p.cancel) << "only OK closes the no-video panel";
    EXPECT_FALSE(p.open);
    EXPECT_FALSE(GetLog().Contains("not func register"));

    ASSERT_TRUE(Click("btn_OK"));
    ExpectClosed();
    EXPECT_FALSE(box.isOpened);
    EXPECT_FALSE(screen->currentLootBox);
    EXPECT_EQ(world.Prefs().GetInt("Dollars"), 0) << "nothing given";

    // Once a video can be offered, its panel has its cancel button again.
    WalkTo(-10.0f);
    WalkTo(-1.2f);
    OfferVideo();
    EXPECT_TRUE(Shown("btn_Cancel"));
    ASSERT_TRUE(Click("btn_Cancel"));
    ExpectClosed();
}

TEST_F(LootBoxScreenTest, AVideoWithoutRewardLeavesThePanelOpenAndCancelClosesEverything)
{
    LootBoxController& box = PlaceBox(MoneyBox("Box"), 0);
    WalkTo(-1.2f);
    OfferVideo();
    EXPECT_TRUE(Shown("pnl_WatchVideo"));
    ASSERT_TRUE(Click("btn_WatchVideo"));
    EXPECT_EQ(videos, 1);
    Advance(3.0); // the video ends; no reward is reported
    Panels p = Showing();
    EXPECT_TRUE(p.watch);
    EXPECT_TRUE(p.cancel);
    EXPECT_FALSE(p.collect);

    ASSERT_TRUE(Click("btn_Cancel"));
    ExpectClosed();
    EXPECT_FALSE(Shown("btn_OpenBox"));
    EXPECT_FALSE(screen->currentLootBox);
    EXPECT_FALSE(box.isOpened);
    EXPECT_FALSE(Click("btn_Cancel")) << "hidden with its frame";
    screen->InitWatchVideoPanel(true, [this] { ++videos; });
    ASSERT_TRUE(Click("btn_WatchVideo"));
    EXPECT_EQ(videos, 2) << "cancel dropped the first panel's listener";
}

TEST_F(LootBoxScreenTest, LeavingTheBoxWhileTheVideoRunsGivesNothing)
{
    LootBoxController& box = PlaceBox(MoneyBox("Box"), 0);
    WalkTo(-1.2f);
    OfferVideo();
    ASSERT_TRUE(Click("btn_WatchVideo"));
    WalkTo(-10.0f);
    screen->VideoCompleted(); // the reward arrives after the player has gone
    EXPECT_FALSE(Shown("pnl_CollectReward"));
    EXPECT_FALSE(box.isOpened);
    EXPECT_EQ(world.Prefs().GetInt("Dollars"), 0);
}

TEST_F(LootBoxScreenTest, TheRewardShowsTheBoxsPictureAndCollectingGivesTheGiftOnce)
{
    LootBoxController& box = PlaceBox(MoneyBox("Box"), 0);
    WalkTo(-1.2f);
    OfferVideo();
    ASSERT_TRUE(Click("btn_WatchVideo"));
    screen->VideoCompleted();
    screen->VideoCompleted(); // a network that reports its reward twice
    Panels p = Showing();
    EXPECT_TRUE(p.collect);
    EXPECT_FALSE(p.watch);
    EXPECT_EQ(screen->img_Prize->sprite, box.spr_gift);
    ASSERT_TRUE(Click("btn_CollectReward"));
    int dollars = world.Prefs().GetInt("Dollars");
    EXPECT_GE(dollars, 50);
    EXPECT_LE(dollars, 99);
    EXPECT_EQ(box.giftValue, dollars) << "given once";
    ExpectClosed();
}

TEST_F(LootBoxScreenTest, OpeningWithNoOneListeningOnlyLogs)
{
    PlaceBox(MoneyBox("Box"), 0);
    WalkTo(-1.2f);
    ASSERT_TRUE(Click("btn_OpenBox"));
    EXPECT_EQ(GetLog().Count("not func register"), 1u);
    EXPECT_FALSE(Shown("Backdrop"));
    EXPECT_TRUE(Shown("btn_OpenBox")) << "nothing else changes";

    // A match manager that is switched off does not listen either.
    AddManagers();
    world.Find("GameManager")->SetActive(false);
    ASSERT_TRUE(Click("btn_OpenBox"));
    EXPECT_EQ(GetLog().Count("not func register"), 2u);
}

} // namespace
} // namespace dz
