#include "AdsFixture.hpp"

#include "platform/ads/BannerView.hpp"
#include "platform/ads/PrimaryAdNetwork.hpp"

#include <gtest/gtest.h>

namespace dz::test {
namespace {

class AdsPrimaryTest : public AdsFixture {
  protected:
    bool Logged(const std::string& text) { return GetLog().Contains(text); }
    // For lines that end in text the test does not fix, such as a response or an error; rfind from
    // position 0 matches only at the start of the line.
    bool LoggedStartingWith(const std::string& prefix)
    {
        for (const LogLine& line : GetLog().Lines()) {
            if (line.text.rfind(prefix, 0) == 0) {
                return true;
            }
        }
        return false;
    }
};

// Every line of one full cycle of each format, in the network's words: load, show, paid, impression, close.
TEST_F(AdsPrimaryTest, OneFullCycleOfEachFormatLogsItsLines)
{
    sim.fill = 0.0;
    sim.fillOf["primary"] = 1.0;
    AdsManager& m = StartManager();
    EXPECT_EQ(LogCount("Loading banner ad."), 3);
    EXPECT_TRUE(LoggedStartingWith("Banner view loaded an ad with response : sim-primary banner response"));
    for (const char* text : {"Loading the interstitial ad.", "Loading the rewarded ad.",
                             "Loading the rewarded interstitial ad.", "Loading the app open ad."}) {
        EXPECT_TRUE(Logged(text)) << text;
    }
    for (const char* prefix :
         {"Interstitial ad loaded with response : ", "Rewarded ad loaded with response : ",
          "Rewarded interstitial ad loaded with response : ", "App open ad loaded with response : "}) {
        EXPECT_TRUE(LoggedStartingWith(prefix)) << prefix;
    }

    // After its show the rewarded interstitial is not had again, so the second rewarded show is the video.
    sim.fillOf["primary/rewarded-inter-unit"] = 0.0;
    ApplySimulation();
    m.ShowBanner();
    m.ShowInterstitial();
    Advance(adtiming::kFullScreenAd + 1.0);
    EXPECT_TRUE(Logged("Banner view recorded an impression."));
    EXPECT_TRUE(Logged("Banner view paid 150 USD."));
    int rewards = 0;
    m.ShowRewarded(Counter(rewards)); // the rewarded interstitial
    Advance(adtiming::kFullScreenAd + 1.0);
    m.ShowRewarded(Counter(rewards)); // the rewarded video, its sibling not yet back
    Advance(adtiming::kFullScreenAd + 1.0);
    m.OnAppStateChanged(AppState::Foreground);
    Advance(adtiming::kFullScreenAd + 1.0);
    EXPECT_EQ(rewards, 2);
    for (const char* prefix : {"Interstitial ad", "Rewarded interstitial ad", "Rewarded ad", "App open ad"}) {
        SCOPED_TRACE(prefix);
        std::string p = prefix;
        EXPECT_TRUE(Logged(p + " full screen content opened."));
        EXPECT_TRUE(Logged(p + " recorded an impression."));
        EXPECT_TRUE(Logged(p + " paid 1200 USD."));
        EXPECT_TRUE(Logged(p + " full screen content closed."));
    }
    EXPECT_TRUE(Logged("Here"));
    EXPECT_TRUE(Logged("Showing app open ad."));
}

// Goes through the two ways an ad can fail: first no network has anything to load, then an ad
// loads but cannot be shown.
TEST_F(AdsPrimaryTest, FailuresLogTheirErrorLines)
{
    sim.fillOf["primary"] = 0.0;
    sim.fillOf["mediation"] = 0.0;
    sim.fillOf["second"] = 0.0;
    AdsManager& m = StartManager();
    for (const char* prefix :
         {"Banner view failed to load an ad with error : ", "interstitial ad failed to load an ad with error : ",
          "Rewarded ad failed to load an ad with error : ",
          "rewarded interstitial ad failed to load an ad with error : ",
          "app open ad failed to load an ad with error : "}) {
        EXPECT_TRUE(LoggedStartingWith(prefix)) << prefix;
    }
    EXPECT_FALSE(m.lowBannerAvailable);
    // With no app-open ad, each return to the foreground says so and shows nothing.
    m.OnAppStateChanged(AppState::Foreground);
    m.OnAppStateChanged(AppState::Foreground);
    Advance(0.1);
    EXPECT_EQ(LogCount("App open ad is not ready yet."), 2);
    EXPECT_EQ(AdCount("primary", "app-open", "show"), 0);

    sim.fillOf["primary"] = 1.0;
    // Fill is back at 1, so the load succeeds and the failure comes only at the show.
    sim.outcome = AdShowOutcome::Failed;
    ApplySimulation();
    m.LoadPrimaryInterstitial();
    // The show has to wait until the load is back; otherwise there would be no ad whose opening
    // could fail.
    Advance(adtiming::kPrimaryLoad + 0.2);
    m.ShowInterstitial();
    Advance(0.2);
    EXPECT_TRUE(LoggedStartingWith("Interstitial ad failed to open full screen content with error : "));
}

TEST_F(AdsPrimaryTest, ShowBannerFallsBackAndHideBannerChoosesByView)
{
    struct Case {
        bool low, medium, mediation;
        const char* shown; // "low-unit", "medium-unit", "mediation" or ""
    };
    const Case cases[] = {
        {true, true, true, "medium-unit"}, {true, false, true, "low-unit"}, {false, true, false, "medium-unit"},
        {false, false, true, "mediation"}, {false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("shown ") + c.shown);
        world.GetTimeline().ClearLines();
        GameObject& object = world.CreateGameObject("Banners");
        AdsManager& m = object.AddComponent<AdsManager>();
        m.lowBannerAvailable = c.low;
        m.mediumBannerAvailable = c.medium;
        m.isMediationBannerAvailable = c.mediation;
        m.bannerViewLow =
            AdRuntime::Of(world).Primary().CreateBannerView("low-unit", AdSize::Banner(), AdPosition::Bottom);
        m.bannerViewMed =
            AdRuntime::Of(world).Primary().CreateBannerView("medium-unit", AdSize::Banner(), AdPosition::Top);
        m.ShowBanner();
        Step(2);
        EXPECT_EQ(AdCount("primary", "banner", "show", "medium-unit"), std::string(c.shown) == "medium-unit" ? 1 : 0);
        EXPECT_EQ(AdCount("primary", "banner", "show", "low-unit"), std::string(c.shown) == "low-unit" ? 1 : 0);
        EXPECT_EQ(AdCount("mediation", "banner", "show"), std::string(c.shown) == "mediation" ? 1 : 0);
        world.Destroy(object);
        Step();
    }
}

// The menu hides banners on its first frame: every banner still up goes, whichever ShowBanner or the pause view
// chose, and one already hidden (or never made) writes nothing.
TEST_F(AdsPrimaryTest, HideBannerHidesEveryBannerStillShown)
{
    struct Case {
        const char* name;
        bool lowShown, mediumShown, largeShown, mediationShown;
    };
    const Case cases[] = {
        {"low after a match", true, false, false, false},
        {"medium", false, true, false, false},
        {"large from the pause view", false, false, true, false},
        {"all", true, true, true, true},
        {"mediation only", false, false, false, true},
        {"none", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& object = world.CreateGameObject("Banners");
        AdsManager& m = object.AddComponent<AdsManager>();
        PrimaryAdNetwork& network = AdRuntime::Of(world).Primary();
        m.bannerViewLow = network.CreateBannerView("low-unit", AdSize::Banner(), AdPosition::Bottom);
        m.bannerViewMed = network.CreateBannerView("medium-unit", AdSize::Banner(), AdPosition::Top);
        m.largeBannerView = network.CreateBannerView("large-unit", AdSize::MediumRectangle(), AdPosition::BottomLeft);
        for (auto [view, shown] : {std::pair{&m.bannerViewLow, c.lowShown}, std::pair{&m.bannerViewMed, c.mediumShown},
                                   std::pair{&m.largeBannerView, c.largeShown}}) {
            shown ? (*view)->Show() : (*view)->Hide();
        }
        if (c.mediationShown) {
            AdRuntime::Of(world).Mediation().DisplayBanner();
        }
        world.GetTimeline().ClearLines();
        m.HideBanner();
        EXPECT_EQ(AdCount("primary", "banner", "hide", "low-unit"), c.lowShown ? 1 : 0);
        EXPECT_EQ(AdCount("primary", "banner", "hide", "medium-unit"), c.mediumShown ? 1 : 0);
        EXPECT_EQ(AdCount("primary", "banner", "hide", "large-unit"), c.largeShown ? 1 : 0);
        EXPECT_EQ(AdCount("mediation", "banner", "hide"), c.mediationShown ? 1 : 0);
        for (const auto* view : {&m.bannerViewLow, &m.bannerViewMed, &m.largeBannerView}) {
            EXPECT_FALSE((*view)->Visible());
        }
        EXPECT_FALSE(AdRuntime::Of(world).Mediation().BannerShown());
        world.Destroy(object);
        Step();
    }
}

// A banner that never fills is asked again after 1, 2, 4 ... seconds up to the cap, not in a loop; a load that
// succeeds starts the pauses again from the first.
TEST_F(AdsPrimaryTest, AFailingBannerIsRetriedWithGrowingPauses)
{
    sim.fill = 1.0;
    // A fill given for network and unit applies to that ad unit alone, so the medium banner still
    // loads at the first try.
    sim.fillOf["primary/low-unit"] = 0.0;
    AdsManager& m = StartManager();
    Advance(300.0);
    int requests = AdCount("primary", "banner", "request", "low-unit");
    // Start-up, then pauses of 1+2+4+...+64 (127 s with the load time) and 64 s each after.
    EXPECT_GE(requests, 8);
    // Traced: one request at start-up and seven after the pauses from 1 to 64 s, the last at
    // roughly 130 s or somewhat later with load times. The rest of the 300 s holds about two more,
    // so some ten are expected and the bounds leave room on both sides.
    EXPECT_LE(requests, 12);
    EXPECT_FALSE(m.lowBannerAvailable);
    EXPECT_FALSE(m.bannerViewLow->Loaded());
    // The retries belong to the failing banner; the one that filled is not asked for again.
    EXPECT_EQ(AdCount("primary", "banner", "request", "medium-unit"), 1);

    sim.fillOf["primary/low-unit"] = 1.0;
    ApplySimulation();
    // Longer than the 64 s cap, so a retry falls within this time wherever the current pause
    // stands, with some seconds left for the load.
    Advance(70.0);
    EXPECT_TRUE(m.lowBannerAvailable);
    int afterSuccess = AdCount("primary", "banner", "request", "low-unit");
    Advance(60.0);
    // Once filled, the banner is not requested again.
    EXPECT_EQ(AdCount("primary", "banner", "request", "low-unit"), afterSuccess);
}

// The pauses are unscaled time, so a banner over a paused match keeps trying; each retry is asked for on the first
// frame at which its whole pause has passed, never a frame early, also at a frame time that does not add up to
// whole seconds (50 fps). The new request reaches the network at the next frame's delivery point.
TEST_F(AdsPrimaryTest, ARetryComesOnTheFrameItsPauseEndsWhileTheGameIsSlowed)
{
    frameSeconds = 0.02f;
    sim.fill = 1.0;
    sim.fillOf["primary/low-unit"] = 0.0;
    StartManager();
    world.Clock().SetTimeScale(0.0001f);
    int failures = AdCount("primary", "banner", "load-failed", "low-unit");
    int requests = AdCount("primary", "banner", "request", "low-unit");
    ASSERT_EQ(failures, 1) << "the start-up request failed; its time is not known here";
    std::vector<double> unscaledAt;
    double due = -1.0;
    int retries = 0;
    while (world.Clock().UnscaledTime() < 90.0) {
        Step();
        unscaledAt.push_back(world.Clock().UnscaledTime());
        if (int now = AdCount("primary", "banner", "request", "low-unit"); now > requests) {
            requests = now;
            if (due >= 0.0) {
                SCOPED_TRACE("retry " + std::to_string(retries + 1));
                ASSERT_GE(unscaledAt.size(), 3u);
                EXPECT_GE(unscaledAt[unscaledAt.size() - 2], due) << "asked for on this frame";
                EXPECT_LT(unscaledAt[unscaledAt.size() - 3], due) << "and not on the one before";
                ++retries;
            }
        }
        if (int now = AdCount("primary", "banner", "load-failed", "low-unit"); now > failures) {
            failures = now;
            // The pause of the n-th failure in a row is 2^(n-1) s.
            due = world.Clock().UnscaledTime() + static_cast<double>(1 << (failures - 1));
        }
    }
    EXPECT_EQ(retries, 5) << "pauses of 2, 4, 8, 16 and 32 s, each after a second's load, fit in 90 s";
}

TEST_F(AdsPrimaryTest, AReplacedBannerViewIsDestroyedAndSpeaksNoMore)
{
    AdsManager& m = StartManager();
    // This shared pointer keeps the old view alive after the manager has replaced its own, so that
    // it can still be examined and called.
    std::shared_ptr<BannerView> old = m.bannerViewLow;
    ASSERT_NE(old, nullptr);
    sim.fillOf["primary/low-unit"] = 0.0;
    ApplySimulation();
    m.RequestBannerLow();
    Step();
    EXPECT_TRUE(old->Destroyed());
    EXPECT_NE(m.bannerViewLow, old);
    EXPECT_EQ(AdCount("primary", "banner", "destroy", "low-unit"), 1);
    // The old view cannot be loaded again or shown; the new one failed, so the flag goes down once.
    old->LoadAd();
    old->Show();
    Advance(adtiming::kPrimaryLoad + 0.2);
    EXPECT_FALSE(m.lowBannerAvailable);
    EXPECT_EQ(AdCount("primary", "banner", "show", "low-unit"), 0);
}

TEST_F(AdsPrimaryTest, TheLargeBannerShowsOnlyOnceItsViewExistsAndMovesWithEachShow)
{
    // A single step wakes the manager but stays well short of the 2 s after which it asks for its
    // loads, so there is no large banner view yet and the first show comes to nothing.
    AdsManager& m = MakeManager();
    Step();
    m.ShowLargeBanner(AdPosition::Top);
    Step(2);
    EXPECT_EQ(AdCount("primary", "banner", "show"), 0);
    Advance(4.5);
    ASSERT_NE(m.largeBannerView, nullptr);
    EXPECT_EQ(m.largeBannerView->Position(), AdPosition::BottomLeft) << "the early anchor is not remembered";
    // With the view in place, the same call both shows the banner and moves it to the given
    // corner.
    m.ShowLargeBanner(AdPosition::TopRight);
    Step(2);
    EXPECT_TRUE(m.largeBannerView->Visible());
    EXPECT_EQ(m.largeBannerView->Position(), AdPosition::TopRight);
    m.HideLargeBanner();
    Step(2);
    EXPECT_FALSE(m.largeBannerView->Visible());
}

// Goes through the runtime's background switch, so the manager's subscription to it is tested
// along with the handler.
TEST_F(AdsPrimaryTest, ReturningToTheForegroundShowsAHeldAppOpenAdAndTheNextOneAfterIt)
{
    AdsManager& m = StartManager();
    ASSERT_TRUE(m.IsAdAvailable());
    AdRuntime::Of(world).SetInBackground(true);
    Advance(1.0);
    // Going to the background alone must not trigger anything; only the return does.
    EXPECT_EQ(LogCount("Here"), 0);
    AdRuntime::Of(world).SetInBackground(false);
    Advance(0.2);
    EXPECT_EQ(LogCount("Here"), 1);
    EXPECT_EQ(AdCount("primary", "app-open", "show"), 1);
    // Covers the ad's running time and the load that its closing starts, so the next ad is held
    // before the second return.
    Advance(adtiming::kFullScreenAd + adtiming::kPrimaryLoad + 0.5);
    EXPECT_EQ(AdCount("primary", "app-open", "request"), 2) << "closing it loads the next";
    AdRuntime::Of(world).SetInBackground(true);
    // No time passes between the two switches, and the return must still count.
    AdRuntime::Of(world).SetInBackground(false);
    Advance(0.2);
    EXPECT_EQ(AdCount("primary", "app-open", "show"), 2);
}

// The launch app-open ad shows at most once: when one has loaded and the scene at build index 1 has been
// active, also if that scene was left before the ad came; never if it was never active.
struct LaunchCase {
    const char* name;
    bool menu;
    // Moves on to Level after two steps, long before the first load is asked for at 2 s.
    bool leaveBeforeLoad;
    int shows;
};

class LaunchAppOpen : public AdsFixture, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchAppOpen, ShowsAtMostOnce)
{
    const LaunchCase& c = GetParam();
    AdsManager& m = MakeManager();
    if (c.menu) {
        world.Scenes().LoadScene("MainMenu");
    }
    // Lets the manager wake while MainMenu is the active scene, so that it can notice it before a
    // possible change to Level.
    Step(2);
    if (c.leaveBeforeLoad) {
        world.Scenes().LoadScene("Level");
    }
    Advance(4.5);
    EXPECT_EQ(AdCount("primary", "app-open", "show"), c.shows);
    // Reloads after each close set the trigger again; it does not fire again.
    for (int i = 0; i < 3; ++i) {
        // Long enough for a shown ad to close and its successor to load. The explicit load then
        // gives the launch trigger another chance, three times over.
        Advance(adtiming::kFullScreenAd + adtiming::kPrimaryLoad + 0.5);
        m.LoadAppOpenAd();
    }
    Advance(adtiming::kPrimaryLoad + 0.5);
    EXPECT_EQ(AdCount("primary", "app-open", "show"), c.shows);
    // The flag must agree with the count: set after the one launch show, and still down when the
    // menu was never active.
    EXPECT_EQ(m.isShownAd, c.shows == 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, LaunchAppOpen,
                         ::testing::Values(LaunchCase{"MenuActive", true, false, 1},
                                           LaunchCase{"MenuLeftBeforeTheLoad", true, true, 1},
                                           LaunchCase{"MenuNeverActive", false, false, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace dz::test
