/*
 * Checks how the ad manager handles its second network's callbacks, and how it treats the
 * mediation banner at start-up. Each test sets fill rates in the simulation, brings up a manager,
 * moves simulated time on and then reads flags, log lines or ad counts. Some tests call the
 * manager's callbacks directly, others let a simulated show reach them. Ids and fill rates have to
 * be in place before time advances through start-up, because the first loads use them.
 */
#include "AdsFixture.hpp"

#include <gtest/gtest.h>

namespace dz::test {
namespace {

class AdsSecondaryTest : public AdsFixture {};

// How a second-network show ends decides its placement's flag, the reward and the reload.
TEST_F(AdsSecondaryTest, CompletionStatesOfTheTwoPlacements)
{
    struct Case {
        const char* placement;
        SecondShowCompletionState state;
        bool interAfter;
        bool rewardedAfter;
        int runs;
        int reloads;
    };
    using S = SecondShowCompletionState;
    // Either known ending uses up the interstitial, but only Completed uses up the rewarded
    // placement, and that case alone pays and reloads. Unknown leaves both flags as they were.
    const Case cases[] = {
        {"second-inter", S::Skipped, false, true, 0, 0},      {"second-inter", S::Completed, false, true, 0, 0},
        {"second-inter", S::Unknown, true, true, 0, 0},       {"second-rewarded", S::Skipped, true, true, 0, 0},
        {"second-rewarded", S::Completed, true, false, 1, 1}, {"second-rewarded", S::Unknown, true, true, 0, 0},
    };
    AdsManager& m = StartManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + " " + std::string(SecondShowCompletionStateName(c.state)));
        // One manager serves all the cases, so flags cleared by the previous case must be set
        // again.
        m.isReadyInter = true;
        m.isReadyRewarded = true;
        int runs = 0;
        // The action is held under show 900, the number passed to the completion below; a
        // different number would leave it held.
        m.successCallBack.Hold(RewardLedger::Source::Second, 900, Counter(runs));
        // The log keeps growing across cases, so only the difference counts.
        int loadsBefore = LogCount("Loading Ad: second-rewarded");
        m.OnSecondShowComplete(c.placement, c.state, 900);
        EXPECT_EQ(m.isReadyInter, c.interAfter);
        EXPECT_EQ(m.isReadyRewarded, c.rewardedAfter);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(LogCount("Loading Ad: second-rewarded") - loadsBefore, c.reloads);
        EXPECT_TRUE(m.successCallBack.Empty()) << "the show is over: its action is paid or dropped";
    }
}

TEST_F(AdsSecondaryTest, EqualPlacementIdsSetAndClearBothFlags)
{
    sim.fill = 0.0;
    sim.fillOf["second"] = 1.0;
    AdsManager& m = MakeManager();
    // With both ids equal, one load result matches both placements, so a success sets both flags
    // and a failure clears both.
    m.secondRewardedId = "second-inter";
    Advance(4.5);
    EXPECT_TRUE(m.isReadyInter);
    EXPECT_TRUE(m.isReadyRewarded);
    m.OnSecondAdFailedToLoad("second-inter", SecondErrorKind::NoFill, "none");
    EXPECT_FALSE(m.isReadyInter);
    EXPECT_FALSE(m.isReadyRewarded);
}

TEST_F(AdsSecondaryTest, ARewardedShowPaysOnceAndReloads)
{
    sim.fill = 0.0;
    sim.fillOf["second"] = 1.0;
    AdsManager& m = StartManager();
    ASSERT_TRUE(m.isSecondRewardedVideoAvailable());
    int runs = 0;
    m.ShowRewarded(Counter(runs));
    // One load came from start-up and the second was started by the show itself; the end of the
    // show adds the third.
    EXPECT_EQ(LogCount("Loading Ad: second-rewarded"), 2);
    Advance(adtiming::kFullScreenAd + 0.1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(LogCount("Loading Ad: second-rewarded"), 3);
    EXPECT_FALSE(m.isReadyRewarded) << "the reload that finished during the show is forgotten at its end";
    Advance(adtiming::kSecondLoad + 0.1);
    EXPECT_TRUE(m.isReadyRewarded);
}

TEST_F(AdsSecondaryTest, FailuresAreLoggedAndChangeNoFlag)
{
    sim.fill = 0.0;
    sim.fillOf["second"] = 1.0;
    AdsManager& m = MakeManager();
    m.secondGameId.clear();
    Advance(4.5);
    EXPECT_TRUE(
        GetLog().Contains("Second ad network initialization failed: INVALID_ARGUMENT - No game identifier given."));
    // Loads are still tried after a failed start-up.
    EXPECT_TRUE(m.isReadyInter);

    sim.outcome = AdShowOutcome::Failed;
    ApplySimulation();
    int runs = 0;
    m.ShowRewarded(Counter(runs));
    Advance(0.2);
    EXPECT_TRUE(GetLog().Contains("Error showing Ad Unit second-rewarded: INTERNAL_ERROR - The video player failed."));
    EXPECT_TRUE(m.successCallBack.Empty());
    // Waiting out a full ad's length proves that no late reward follows the failed show.
    Advance(adtiming::kFullScreenAd);
    EXPECT_EQ(runs, 0);
}

TEST_F(AdsSecondaryTest, TheMediationBannerIsLoadedOnceAndHiddenAtOnce)
{
    // The banner's load finds no ad, yet the hide is still counted, so hiding does not depend on a
    // successful load.
    sim.fillOf["mediation/banner"] = 0.0;
    AdsManager& m = StartManager();
    EXPECT_EQ(AdCount("mediation", "banner", "request"), 1);
    EXPECT_EQ(AdCount("mediation", "banner", "hide"), 1);
    EXPECT_FALSE(m.isMediationBannerAvailable);
    Advance(60.0);
    EXPECT_EQ(AdCount("mediation", "banner", "request"), 1) << "no retry for the mediation banner";
}

} // namespace
} // namespace dz::test
