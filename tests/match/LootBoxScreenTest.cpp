#include "LootBoxScene.hpp"

#include "ads/AdsManager.hpp"
#include "content/AdScenes.hpp"
#include "match/LootBoxScreen.hpp"
#include "match/myGameManager.hpp"
#include "platform/ads/AdRuntime.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/render/UiView.hpp"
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
        // Showing fills these by position, so a change of order here needs the same change there.
        bool open, backdrop, watch, noVideo, collect, cancel;
    };
    Panels Showing() const
    {
        return {Shown("btn_OpenBox"), Shown("Backdrop"),          Shown("pnl_WatchVideo"),
                Shown("pnl_NoVideo"), Shown("pnl_CollectReward"), Shown("btn_Cancel")};
    }
    // Leaves out the open button, which belongs to standing at a box and not to the panels, and
    // the cancel button. Tests that care about those check them separately.
    void ExpectClosed()
    {
        Panels p = Showing();
        EXPECT_FALSE(p.backdrop || p.watch || p.noVideo || p.collect) << "every panel closed";
    }
    // The match manager, which answers the open-box button, and the level's ad manager over the simulated
    // networks, run until its start-up loads have come back.
    void AddManagers(const AdSimulation& ads = {})
    {
        // The ad world is configured before the ad manager exists, so that its first loads already
        // get the chosen answers.
        AdRuntime::Of(world).Configure(ads);
        content::BuildAdsManager(world);
        world.CreateGameObject("GameManager").AddComponent<myGameManager>();
        Advance(4.5);
    }
    // The watch-video panel as the match manager opens it; its video only counts how often it was asked for.
    void OfferVideo()
    {
        // In tests without a match manager, this click has no listener and merely logs. The next
        // line then plays the manager's part.
        ASSERT_TRUE(Click("btn_OpenBox"));
        screen->InitWatchVideoPanel(true, [this] { ++videos; });
    }
    int videos = 0;
};

TEST_F(LootBoxScreenTest, OfTwoBoxesSideBySideTheLastEnteredIsRegisteredAndLeavingEitherClearsIt)
{
    // The boxes stand 2 units apart and each volume reaches 1.5 units along x: the left one covers
    // -1.5 to 1.5, the right one 0.5 to 3.5. At x = 1 the player is inside both.
    LootBoxController& left = PlaceBox(MoneyBox("Left"), 0);
    LootBoxController& right = PlaceBox(MoneyBox("Right"), 2);
    struct Case {
        const char* name;
        // Where the player goes once it stands in both volumes (which overlap between x 0.5 and 1.5).
        float leaveTo;
    };
    // x = 2.5 is outside the left box but still inside the right one, and -0.5 is the reverse. The
    // registration is cleared both times, although the player still stands in one volume, because
    // a box is registered on entering and not while staying.
    for (const Case c : {Case{"leaves the left box", 2.5f}, Case{"leaves the right box", -0.5f}}) {
        SCOPED_TRACE(c.name);
        // At z = 2 the player is beyond both volumes, so the following move to z = 1.2 counts as a
        // fresh entry into the left box.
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
        // Leaves the remaining volume too, so the next case starts with no box entered.
        WalkTo(-10.0f);
    }
}

// Opening a box through the match manager and the ad manager, for each way the simulated ad world answers.
enum class Then { NoVideo, NoReward, Reward };
// A fill of 0.0 leaves no rewarded ad loaded, so the outcome in that row has no effect. At 1.0 an
// ad is there and the outcome decides between a reward and none.
struct AdWorldCase {
    const char* name;
    double fill;
    AdShowOutcome outcome;
    Then then;
};

class LootBoxThroughAds : public LootBoxScreenTest, public ::testing::WithParamInterface<AdWorldCase> {};

TEST_P(LootBoxThroughAds, TheVideoIsOfferedOnlyWhenOneCanPlayAndOnlyAPaidVideoOffersTheGift)
{
    const AdWorldCase& c = GetParam();
    AdSimulation ads;
    ads.fill = c.fill;
    ads.outcome = c.outcome;
    AddManagers(ads);
    LootBoxController& box = PlaceBox(MoneyBox("Box"), 0);
    WalkTo(-1.2f);
    ASSERT_TRUE(Click("btn_OpenBox"));
    EXPECT_FALSE(Shown("btn_OpenBox"));
    EXPECT_TRUE(Shown("Backdrop"));
    // This entry would mean that the click found no listener, so its absence shows that the match
    // manager answered.
    EXPECT_FALSE(GetLog().Contains("not func register"));
    if (c.then == Then::NoVideo) {
        Panels p = Showing();
        EXPECT_TRUE(p.noVideo);
        EXPECT_FALSE(p.watch);
        EXPECT_FALSE(p.cancel) << "only OK closes the no-video panel";
        ASSERT_TRUE(Click("btn_OK"));
        ExpectClosed();
        EXPECT_FALSE(screen->currentLootBox);
    } else {
        ASSERT_TRUE(Shown("pnl_WatchVideo"));
        ASSERT_TRUE(Click("btn_WatchVideo"));
        Advance(6.0); // longer than a simulated video
        Panels p = Showing();
        if (c.then == Then::NoReward) {
            // A video that ends without a reward closes nothing by itself; the player gets out
            // with Cancel.
            EXPECT_TRUE(p.watch) << "the watch-video panel stays open";
            EXPECT_TRUE(p.cancel);
            EXPECT_FALSE(p.collect);
            ASSERT_TRUE(Click("btn_Cancel"));
            ExpectClosed();
            EXPECT_FALSE(Shown("btn_OpenBox"));
            EXPECT_FALSE(screen->currentLootBox);
        } else {
            EXPECT_TRUE(p.collect);
            EXPECT_FALSE(p.watch);
            EXPECT_EQ(screen->img_Prize->sprite, box.spr_gift) << "the box's own picture";
            screen->VideoCompleted(); // a reward reported twice still gives the gift once
            ASSERT_TRUE(Click("btn_CollectReward"));
            ExpectClosed();
        }
    }
    // The money starts at 0 here, so the sum must equal the drawn value exactly. With a gift of
    // 70, handing it over twice would leave 140.
    int dollars = world.Prefs().GetInt("Dollars");
    if (c.then == Then::Reward) {
        EXPECT_TRUE(box.isOpened);
        EXPECT_EQ(dollars, box.giftValue);
        EXPECT_GE(dollars, 50);
        EXPECT_LE(dollars, 99);
    } else {
        EXPECT_FALSE(box.isOpened);
        EXPECT_EQ(dollars, 0) << "nothing given";
    }
}

INSTANTIATE_TEST_SUITE_P(AdWorlds, LootBoxThroughAds,
                         ::testing::Values(AdWorldCase{"NoRewardedAdLoaded", 0.0, AdShowOutcome::Completed,
                                                       Then::NoVideo},
                                           AdWorldCase{"Skipped", 1.0, AdShowOutcome::Skipped, Then::NoReward},
                                           AdWorldCase{"Closed", 1.0, AdShowOutcome::Closed, Then::NoReward},
                                           AdWorldCase{"FailsToShow", 1.0, AdShowOutcome::Failed, Then::NoReward},
                                           AdWorldCase{"Watched", 1.0, AdShowOutcome::Completed, Then::Reward}),
                         [](const ::testing::TestParamInfo<AdWorldCase>& param) { return param.param.name; });

// The no-video panel hides the cancel button its frame shares with the watch-video panel.
TEST_F(LootBoxScreenTest, AWatchVideoPanelAfterANoVideoPanelHasItsCancelButtonBack)
{
    PlaceBox(MoneyBox("Box"), 0);
    WalkTo(-1.2f);
    screen->InitNoVideoPanel(true);
    EXPECT_FALSE(Shown("btn_Cancel"));
    ASSERT_TRUE(Click("btn_OK"));
    // OK has dropped the registered box, so the player must leave and enter again before the open
    // button can be clicked.
    WalkTo(-10.0f);
    WalkTo(-1.2f);
    OfferVideo();
    EXPECT_TRUE(Shown("btn_Cancel"));
    ASSERT_TRUE(Click("btn_Cancel"));
    ExpectClosed();
    // Opened again directly, without a box, since only the listener matters here. If the one from
    // the cancelled panel were still attached, a single click would count 2 videos.
    screen->InitWatchVideoPanel(true, [this] { ++videos; });
    ASSERT_TRUE(Click("btn_WatchVideo"));
    EXPECT_EQ(videos, 1) << "cancel dropped the first panel's listener";
}

// The panels say what they offer: the watch-video panel that a video opens the box, the collect panel which gift
// this box of the drone's holds.
TEST_F(LootBoxScreenTest, ThePanelsHeadingsSayWhatTheyOffer)
{
    float z = 0.0f;
    for (const content::LootBoxSpec& kind : content::LootBoxKinds()) {
        SCOPED_TRACE(kind.name);
        PlaceBox(kind, 0.0f, z);
        WalkTo(-1.2f, z);
        OfferVideo();
        auto heading = [this](const char* panel) {
            UiView ui = BuildUi(world, 640, 360, nullptr);
            const UiElement* e = ui.ElementOf(*world.Find(panel));
            return e != nullptr ? e->text : std::string("(not laid out)");
        };
        EXPECT_EQ(heading("pnl_WatchVideo"), "Supply box: a video opens it");
        screen->VideoCompleted();
        EXPECT_EQ(heading("pnl_CollectReward"), kind.giftWords);
        EXPECT_NE(std::string(kind.giftWords), "");
        ASSERT_TRUE(Click("btn_CollectReward"));
        WalkTo(-10.0f, z);
        z += 20.0f;
    }
}

TEST_F(LootBoxScreenTest, LeavingTheBoxWhileTheVideoRunsGivesNothing)
{
    AddManagers();
    LootBoxController& box = PlaceBox(MoneyBox("Box"), 0);
    WalkTo(-1.2f);
    ASSERT_TRUE(Click("btn_OpenBox"));
    ASSERT_TRUE(Click("btn_WatchVideo"));
    // Leaving clears the registered box while the video is still running, so the later reward
    // finds no box to open.
    WalkTo(-10.0f);
    Advance(6.0); // the reward arrives after the player has gone
    EXPECT_FALSE(Shown("pnl_CollectReward"));
    EXPECT_FALSE(box.isOpened);
    EXPECT_EQ(world.Prefs().GetInt("Dollars"), 0);
}

TEST_F(LootBoxScreenTest, OpeningWithNoOneListeningOnlyLogs)
{
    PlaceBox(MoneyBox("Box"), 0);
    WalkTo(-1.2f);
    ASSERT_TRUE(Click("btn_OpenBox"));
    // The log entry is the sole effect of the click. The button stays up, which lets the second
    // half of the test press it again at the same box.
    EXPECT_EQ(GetLog().Count("not func register"), 1u);
    EXPECT_FALSE(Shown("Backdrop"));
    EXPECT_TRUE(Shown("btn_OpenBox")) << "nothing else changes";

    // A match manager that is switched off does not listen either.
    AddManagers();
    // Switched off after it had been running, so this shows that the manager stops listening and
    // not just that it never started. The count of 2 includes the entry from the first half.
    world.Find("GameManager")->SetActive(false);
    ASSERT_TRUE(Click("btn_OpenBox"));
    EXPECT_EQ(GetLog().Count("not func register"), 2u);
}

} // namespace
} // namespace dz
