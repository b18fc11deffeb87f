#include "AdsFixture.hpp"

#include "platform/ads/BannerView.hpp"
#include "platform/ads/MediationNetwork.hpp"
#include "platform/ads/PrimaryAdNetwork.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "shared/PrefKeys.hpp"

#include <gtest/gtest.h>

namespace dz::test {
namespace {

bool Bit(int mask, int bit)
{
    return (mask & (1 << bit)) != 0;
}

// Which networks hold a ready interstitial decides which one shows: mediation, then primary, then second; with
// none ready, each of the three is asked for one more. Bits: mediation, primary, second.
class InterstitialPolicy : public AdsFixture, public ::testing::WithParamInterface<int> {};

TEST_P(InterstitialPolicy, GoesToTheFirstReadyNetwork)
{
    bool mediation = Bit(GetParam(), 0);
    bool primary = Bit(GetParam(), 1);
    bool second = Bit(GetParam(), 2);
    sim.fillOf["mediation/interstitial"] = mediation ? 1.0 : 0.0;
    sim.fillOf["primary/inter-unit"] = primary ? 1.0 : 0.0;
    sim.fillOf["second/second-inter"] = second ? 1.0 : 0.0;
    // The fills above must be in place first, since the start-up loads decide which networks are
    // ready.
    AdsManager& m = StartManager();
    m.ShowInterstitial();
    Advance(0.2);
    // Mask 6, for example, has primary and second ready: primary shows and makes two requests,
    // while the other two networks stay at their single start-up request.
    bool none = !mediation && !primary && !second;
    bool byPrimary = !mediation && primary;
    bool bySecond = !mediation && !primary && second;
    EXPECT_EQ(AdCount("mediation", "interstitial", "show"), mediation ? 1 : 0);
    EXPECT_EQ(AdCount("primary", "interstitial", "show"), byPrimary ? 1 : 0);
    // Both placements of the second network log the format "placement", so the unit name is needed
    // to tell them apart.
    EXPECT_EQ(AdCount("second", "placement", "show", "second-inter"), bySecond ? 1 : 0);
    // One request at start-up; one more after a show of that network, or from all three when none was ready.
    EXPECT_EQ(AdCount("mediation", "interstitial", "request"), mediation || none ? 2 : 1);
    EXPECT_EQ(AdCount("primary", "interstitial", "request"), byPrimary || none ? 2 : 1);
    EXPECT_EQ(AdCount("second", "placement", "request", "second-inter"), bySecond || none ? 2 : 1);
}

// The upper end is excluded, so this runs masks 0 to 7, every mix of three bits.
INSTANTIATE_TEST_SUITE_P(EveryReadiness, InterstitialPolicy, ::testing::Range(0, 8));

// The same for rewarded ads, with the primary network's two rewarded formats apart. Bits: mediation, primary
// rewarded video, primary rewarded interstitial, second. The action runs once, after the reward, and only when
// something was shown.
class RewardedPolicy : public AdsFixture, public ::testing::WithParamInterface<int> {};

TEST_P(RewardedPolicy, GoesToTheFirstReadyNetworkAndPaysOnce)
{
    bool mediation = Bit(GetParam(), 0);
    bool video = Bit(GetParam(), 1);
    bool rewardedInter = Bit(GetParam(), 2);
    bool second = Bit(GetParam(), 3);
    sim.fillOf["mediation/rewarded"] = mediation ? 1.0 : 0.0;
    sim.fillOf["primary/rewarded-unit"] = video ? 1.0 : 0.0;
    sim.fillOf["primary/rewarded-inter-unit"] = rewardedInter ? 1.0 : 0.0;
    sim.fillOf["second/second-rewarded"] = second ? 1.0 : 0.0;
    AdsManager& m = StartManager();
    EXPECT_EQ(m.IsRewardedAvailable(), mediation || video || second);
    int runs = 0;
    m.ShowRewarded(Counter(runs));
    Advance(0.2);
    bool byMediation = mediation;
    bool byRewardedInter = !mediation && rewardedInter;
    bool byVideo = !mediation && !rewardedInter && video;
    bool bySecond = !mediation && !rewardedInter && !video && second;
    bool none = !byMediation && !byRewardedInter && !byVideo && !bySecond;
    EXPECT_EQ(AdCount("mediation", "rewarded", "show"), byMediation ? 1 : 0);
    EXPECT_EQ(AdCount("primary", "rewarded-interstitial", "show"), byRewardedInter ? 1 : 0);
    EXPECT_EQ(AdCount("primary", "rewarded", "show"), byVideo ? 1 : 0);
    EXPECT_EQ(AdCount("second", "placement", "show", "second-rewarded"), bySecond ? 1 : 0);
    EXPECT_EQ(AdCount("primary", "rewarded", "request"), none || byVideo ? 2 : 1);
    EXPECT_EQ(AdCount("mediation", "rewarded", "request"), none || byMediation ? 2 : 1);
    EXPECT_EQ(runs, 0) << "the reward comes at the end of the ad";
    Advance(adtiming::kFullScreenAd + 2.0);
    EXPECT_EQ(runs, none ? 0 : 1);
    EXPECT_TRUE(m.successCallBack.Empty());
}

INSTANTIATE_TEST_SUITE_P(EveryReadiness, RewardedPolicy, ::testing::Range(0, 16));

class AdsManagerTest : public AdsFixture {};

TEST_F(AdsManagerTest, RemovedAdsStopInterstitialsAndNewPrimaryBannersOnly)
{
    // Stored before start-up, because that is when the primary banners would be requested. The
    // null views and the zero count below depend on this order.
    world.Prefs().SetString(keys::kRemoveAds, "true");
    AdsManager& m = StartManager();
    EXPECT_EQ(m.bannerViewLow, nullptr);
    EXPECT_EQ(m.bannerViewMed, nullptr);
    EXPECT_EQ(m.largeBannerView, nullptr);
    // An empty argument to AdCount matches anything, so this rules out every primary banner event,
    // requests included.
    EXPECT_EQ(AdCount("primary", "banner", ""), 0);
    EXPECT_TRUE(m.isMediationBannerAvailable);

    m.ShowInterstitial();
    m.ShowBanner();
    m.ShowLargeBanner(AdPosition::Top);
    Advance(0.2);
    EXPECT_EQ(AdCount("", "interstitial", "show"), 0);
    // The second network logs its interstitial as a placement, so the interstitial count above
    // would not see it.
    EXPECT_EQ(AdCount("second", "placement", "show"), 0);
    EXPECT_EQ(AdCount("mediation", "banner", "show"), 1);

    // Rewarded ads are still shown and paid after ads were removed.
    int runs = 0;
    m.ShowRewarded(Counter(runs));
    Advance(adtiming::kFullScreenAd + 1.0);
    EXPECT_EQ(runs, 1);
}

TEST_F(AdsManagerTest, BannersMadeBeforeAdsWereRemovedStayUsable)
{
    AdsManager& m = StartManager();
    ASSERT_NE(m.bannerViewMed, nullptr);
    // The preference changes only after start-up has made the banner views, so ShowBanner still
    // has a medium view to show.
    world.Prefs().SetString(keys::kRemoveAds, "true");
    m.ShowBanner();
    Advance(0.1);
    EXPECT_TRUE(m.bannerViewMed->Visible());
    // A new request does nothing: the old view stays.
    auto before = m.bannerViewMed;
    m.RequestBannerMedium();
    Advance(0.1);
    EXPECT_EQ(m.bannerViewMed, before);
}

TEST_F(AdsManagerTest, OfflineDropsTheActionAndStartsNoLoad)
{
    AdsManager& m = StartManager();
    // Counts requests of all networks, so a load started by any of them while offline would show
    // up as a difference.
    int requestsBefore = AdCount("", "", "request");
    SetOnline(false);
    int runs = 0;
    m.ShowRewarded(Counter(runs));
    m.ShowInterstitial();
    // The connection returns before time moves on. If either call had merely been put off, its
    // show or request would appear during the wait.
    SetOnline(true);
    Advance(adtiming::kFullScreenAd + 1.0);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(AdCount("", "", "show"), 0);
    EXPECT_EQ(AdCount("", "", "request"), requestsBefore);
}

TEST_F(AdsManagerTest, NothingReadyLoadsThreeAndNeverRunsTheAction)
{
    sim.fill = 0.0;
    AdsManager& m = StartManager();
    // Start-up found no ads, but the loads started by the next call will. An ad becoming ready
    // later must not run the action of the earlier call.
    sim.fill = 1.0;
    ApplySimulation();
    int runs = 0;
    m.ShowRewarded(Counter(runs));
    Advance(10.0);
    EXPECT_TRUE(m.IsRewardedAvailable()) << "the loads the call started have come back";
    EXPECT_EQ(runs, 0);
}

// Each rewarded show pays its own action, once, and only if that show reports the reward: a show closed early
// takes its action with it, whatever network plays the next one.
class RewardContract : public AdsFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(RewardContract, AnUnrewardedShowDropsItsAction)
{
    sim.fill = 0.0;
    sim.fillOf[GetParam()] = 1.0;
    AdsManager& m = StartManager();
    ASSERT_TRUE(m.IsRewardedAvailable() || m.adAvailable);
    int first = 0;
    int second = 0;
    sim.outcome = AdShowOutcome::Closed;
    ApplySimulation();
    m.ShowRewarded(Counter(first));
    // Closed after a second; the reload the show started has come back two seconds later.
    Advance(adtiming::kCloseAfter + adtiming::kMediationLoad + 0.5);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(m.successCallBack.Empty());
    sim.outcome = AdShowOutcome::Completed;
    ApplySimulation();
    ASSERT_TRUE(m.IsRewardedAvailable() || m.adAvailable);
    m.ShowRewarded(Counter(second));
    Advance(adtiming::kFullScreenAd + 1.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(m.successCallBack.Empty());
}

INSTANTIATE_TEST_SUITE_P(EachNetwork, RewardContract,
                         ::testing::Values("mediation/rewarded", "primary/rewarded-unit", "primary/rewarded-inter-unit",
                                           "second/second-rewarded"));

TEST_F(AdsManagerTest, ASecondNetworkShowDuringAPrimaryShowLeavesItsActionAlone)
{
    sim.fill = 0.0;
    sim.fillOf["primary/rewarded-unit"] = 1.0;
    sim.fillOf["second/second-rewarded"] = 1.0;
    AdsManager& m = StartManager();
    int primary = 0;
    int second = 0;
    m.ShowRewarded(Counter(primary));
    Advance(0.1);
    ASSERT_EQ(AdCount("primary", "rewarded", "show"), 1);
    // The primary video is already playing and no longer ready, so this call falls through to the
    // second network. Two actions are now held at once, and each show has to end with its own.
    m.ShowRewarded(Counter(second));
    Advance(0.1);
    ASSERT_EQ(AdCount("second", "placement", "show", "second-rewarded"), 1);
    Advance(adtiming::kFullScreenAd + 1.0);
    EXPECT_EQ(primary, 1);
    EXPECT_EQ(second, 1);
}

// One fill is one ad: once it has been shown, the network has nothing ready until a later load fills again, and the
// next call of the same kind falls through to loading rather than playing the same ad twice. Rewarded or not.
class OneMediationFill : public AdsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(OneMediationFill, GivesOneShow)
{
    bool rewarded = GetParam();
    const char* unit = rewarded ? "mediation/rewarded" : "mediation/interstitial";
    const char* format = rewarded ? "rewarded" : "interstitial";
    sim.fill = 0.0;
    sim.fillOf[unit] = 1.0;
    AdsManager& m = StartManager();
    MediationNetwork& mediation = AdRuntime::Of(world).Mediation();
    auto ready = [&] { return rewarded ? mediation.IsRewardedVideoAvailable() : mediation.IsInterstitialReady(); };
    ASSERT_TRUE(ready());
    // The reload each show starts finds no ad.
    sim.fillOf[unit] = 0.0;
    ApplySimulation();
    int runs = 0;
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        if (rewarded) {
            m.ShowRewarded(Counter(runs));
        } else {
            m.ShowInterstitial();
        }
        Advance(adtiming::kFullScreenAd + adtiming::kMediationLoad + 0.5);
        EXPECT_FALSE(ready());
    }
    EXPECT_EQ(AdCount("mediation", format, "show"), 1);
    EXPECT_EQ(runs, rewarded ? 1 : 0) << "the one show paid, the call with nothing ready did not";
}

INSTANTIATE_TEST_SUITE_P(BothFormats, OneMediationFill, ::testing::Bool());

// A reward belongs to the show that earned it: one reported for another show (of this network or another) leaves
// the held action waiting, neither run nor dropped, and the action's own show still pays it once.
TEST_F(AdsManagerTest, ARewardForAnotherShowNeitherRunsNorDropsAHeldAction)
{
    sim.fill = 0.0;
    sim.fillOf["mediation/rewarded"] = 1.0;
    AdsManager& m = StartManager();
    int runs = 0;
    m.ShowRewarded(Counter(runs));
    Advance(0.1);
    ASSERT_EQ(AdCount("mediation", "rewarded", "show"), 1);
    ASSERT_EQ(m.successCallBack.Size(), 1u);
    MediationEventArgs other;
    other.showId = m.successCallBack.All().front().show + 1;
    m.RewardedVideoOnAdRewardedEvent(other);
    m.OnSecondShowComplete("second-rewarded", SecondShowCompletionState::Completed, 5);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(m.successCallBack.Size(), 1u) << "still held for its own show";
    Advance(adtiming::kFullScreenAd + 1.0);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(m.successCallBack.Empty());
}

TEST_F(AdsManagerTest, ARewardWithNoActionHeldDoesNothing)
{
    AdsManager& m = StartManager();
    MediationEventArgs reward;
    reward.showId = 77;
    m.RewardedVideoOnAdRewardedEvent(reward);
    m.OnSecondShowComplete("second-rewarded", SecondShowCompletionState::Completed, 5);
    EXPECT_TRUE(m.successCallBack.Empty());
}

// The rewarded interstitial counts as available while one is held that can show, not for ever after its first
// load: once it has been shown and cannot be had again, the rewarded video is used.
TEST_F(AdsManagerTest, AShownRewardedInterstitialNoLongerHidesTheRewardedVideo)
{
    sim.fillOf["mediation"] = 0.0;
    sim.fillOf["second"] = 0.0;
    AdsManager& m = StartManager();
    // Both primary rewarded formats are loaded at this point, so the first show takes the rewarded
    // interstitial and leaves the video for the second.
    ASSERT_TRUE(m.adAvailable);
    // The reload that follows the show finds nothing.
    sim.fillOf["primary/rewarded-inter-unit"] = 0.0;
    ApplySimulation();
    int runs = 0;
    m.ShowRewarded(Counter(runs));
    Advance(0.1);
    EXPECT_EQ(AdCount("primary", "rewarded-interstitial", "show"), 1);
    Advance(adtiming::kFullScreenAd + 1.0);
    ASSERT_EQ(runs, 1);
    // The reload got no fill, so the flag has to drop. If it stayed set, the next call would pick
    // the rewarded interstitial again and the video would not be reached.
    EXPECT_FALSE(m.adAvailable);
    EXPECT_FALSE(m.isRewardedInterAvailable());
    m.ShowRewarded(Counter(runs));
    Advance(adtiming::kFullScreenAd + 1.0);
    EXPECT_EQ(AdCount("primary", "rewarded", "show"), 1);
    // Both shows share this counter, so 2 means one payment from each.
    EXPECT_EQ(runs, 2);
}

TEST_F(AdsManagerTest, ASecondManagerStandsDown)
{
    AdsManager& first = MakeManager();
    // One frame lets the first manager become the instance before the second is created.
    Step();
    AdsManager& second = world.CreateGameObject("AdsManager").AddComponent<AdsManager>();
    Advance(5.0);
    EXPECT_EQ(AdsManager::Instance(world).Get(), &first);
    EXPECT_TRUE(second.StandingDown());
    // A second manager that did not stand down would initialize the network and request an
    // interstitial again, giving 2 here and below.
    EXPECT_EQ(AdCount("primary", "sdk", "initialize"), 1);
    EXPECT_EQ(AdCount("primary", "interstitial", "request"), 1);
}

TEST_F(AdsManagerTest, TestModeUsesTheNetworksTestUnits)
{
    AdsManager& m = MakeManager();
    // Set before the first frame, since start-up swaps in the test units before it makes its
    // requests.
    m.isTestMode = true;
    Advance(4.5);
    EXPECT_EQ(m.interId, PrimaryAdNetwork::kTestInterstitialUnit);
    EXPECT_EQ(m.bannerIdLow, PrimaryAdNetwork::kTestBannerUnit);
    EXPECT_EQ(AdCount("primary", "app-open", "request", PrimaryAdNetwork::kTestAppOpenUnit), 1);
    // Test mode leaves the second network's game id as configured.
    EXPECT_EQ(AdCount("second", "sdk", "initialize", "game-1"), 1);
}

TEST_F(AdsManagerTest, StartUpRunsInOrderAndLoadsTheNextSceneWhenAsked)
{
    AdsManager& m = MakeManager();
    m.isChildDirected = true;
    m.loadScene = true;
    Step();
    std::vector<std::string> ads = Events("ad");
    // Stops the test here if events are missing, because the next lines index the first four.
    ASSERT_GE(ads.size(), 4u);
    EXPECT_NE(ads[0].find("\"network\":\"primary\",\"format\":\"sdk\",\"event\":\"initialize\""), std::string::npos);
    EXPECT_NE(ads[1].find("\"network\":\"mediation\",\"format\":\"sdk\""), std::string::npos);
    // The G rating follows from isChildDirected and must be logged after both networks have begun
    // to initialize.
    EXPECT_NE(ads[2].find("max-rating G"), std::string::npos);
    EXPECT_NE(ads[3].find("\"network\":\"analytics\""), std::string::npos);
    // Together with the next advance this places the first request between 1.9 and 2.1 seconds
    // after the first frame.
    Advance(1.9);
    EXPECT_EQ(AdCount("", "", "request"), 0);
    Advance(0.2);
    EXPECT_GT(AdCount("", "", "request"), 0);
    // No scene is active yet: loadScene takes effect only after the ads have started loading.
    EXPECT_EQ(world.Scenes().ActiveSceneIndex(), -1);
    Advance(4.0);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Level");
}

} // namespace
} // namespace dz::test
