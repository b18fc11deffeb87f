/*
 * Runs the consent step against simulated answers of the consent service and checks when the
 * consent scene gives way to the main menu, what is logged, and which ad requests follow. A case's
 * outcome goes into an AdSimulation before the ConsentManagementSystem component is added; frames
 * are then stepped and the results read back from the scenes, the log and the timeline. The flow
 * test works on the fixture's world, while the timing and gate tests build a new world for each
 * case, so that clock, log and timeline start afresh.
 */
#include "AdsFixture.hpp"

#include "ads/ConsentManagementSystem.hpp"
#include "platform/ads/PrimaryAdNetwork.hpp"
#include "platform/web/Reachability.hpp"

#include <gtest/gtest.h>

namespace dz::test {
namespace {

// Every answer of the consent service leaves the consent scene for build index 1 exactly once; errors are
// logged at error level after the change is asked for. The primary network raises its events on the main
// thread from the first frame on.
struct ConsentCase {
    const char* name;
    ConsentOutcome outcome;
    bool online;
    const char* errorLine; // or nullptr
    bool formShown;
};

class ConsentFlow : public AdsFixture, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentFlow, LeavesTheSceneOnce)
{
    const ConsentCase& c = GetParam();
    sim.consent = c.outcome;
    ApplySimulation();
    SetOnline(c.online);
    // The outcome and the connection are set before the component exists, because the offline case
    // is settled within the first frames and a later change would miss it.
    world.CreateGameObject("ConsentManagementSystem").AddComponent<ConsentManagementSystem>();
    Step();
    EXPECT_TRUE(AdRuntime::Of(world).Primary().RaisesAdEventsOnMainThread());
    // The long wait gives a second scene change time to turn up. That is why the menu loads are
    // counted from the scene events below: the active scene alone would look the same after one
    // load or two.
    Advance(10.0);
    int menuLoads = 0;
    for (const std::string& line : Events("scene")) {
        menuLoads += line.find("\"name\":\"MainMenu\"") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(menuLoads, 1);
    int errors = 0;
    for (const LogLine& line : GetLog().Lines()) {
        errors += line.level == LogLevel::Error ? 1 : 0;
    }
    EXPECT_EQ(errors, c.errorLine != nullptr ? 1 : 0);
    if (c.errorLine != nullptr) {
        EXPECT_TRUE(GetLog().Contains(c.errorLine));
    }
    // Offline, the service is not asked at all, yet the scene is still left once and without an
    // error.
    EXPECT_EQ(AdCount("consent", "info", "request"), c.online ? 1 : 0);
    EXPECT_EQ(AdCount("consent", "form", "show"), c.formShown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ConsentFlow,
                         ::testing::Values(ConsentCase{"NotRequired", ConsentOutcome::NotRequired, true, nullptr,
                                                       false},
                                           ConsentCase{"Required", ConsentOutcome::Required, true, nullptr, true},
                                           ConsentCase{"InfoError", ConsentOutcome::Error, true,
                                                       "The consent information could not be updated.", false},
                                           ConsentCase{"FormError", ConsentOutcome::FormError, true,
                                                       "The consent form could not be shown.", false},
                                           ConsentCase{"Denied", ConsentOutcome::Denied, true, nullptr, true},
                                           ConsentCase{"Offline", ConsentOutcome::Required, false, nullptr, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ConsentTiming, OfflineLeavesOnTheFirstFrameAndTheFormWaitsForThePlayer)
{
    struct Case {
        bool online;
        ConsentOutcome outcome;
        double leavesBy;
    };
    // Offline must leave between 0 and 0.05 s, which is three frames at 60 fps. Online, the player
    // answers after the info and form delays together, and the scene must change within 0.1 s
    // either side of that sum.
    for (Case c : {Case{false, ConsentOutcome::Required, 0.05},
                   Case{true, ConsentOutcome::Required, adtiming::kConsentInfo + adtiming::kConsentForm + 0.1}}) {
        SCOPED_TRACE(c.online ? "online" : "offline");
        World world(WorldOptions::Quiet());
        world.Scenes().AddScene("Consent", nullptr);
        world.Scenes().AddScene("MainMenu", [](World&) {});
        AdSimulation sim;
        sim.consent = c.outcome;
        AdRuntime::Of(world).Configure(sim);
        Reachability::Of(world).SetInternetReachable(c.online);
        world.CreateGameObject("ConsentManagementSystem").AddComponent<ConsentManagementSystem>();
        // The 10 s limit ends the loop when the scene never changes; the upper bound below then
        // fails instead of the test hanging.
        while (world.Scenes().ActiveSceneIndex() != 1 && world.Clock().UnscaledTime() < 10.0) {
            world.Tick(1.0f / 60.0f);
        }
        EXPECT_LE(world.Clock().UnscaledTime(), c.leavesBy);
        EXPECT_GE(world.Clock().UnscaledTime(), c.leavesBy - (c.online ? 0.2 : 0.05));
    }
}

// The ad manager starts beside the consent step, as in the consent scene: no network is asked for an ad until the
// step has its answer, and where the player refused (or the step failed) every request is for non-personalised
// ads only.
TEST(ConsentGate, AdsWaitForTheAnswerAndARefusalAsksOnlyForNonPersonalisedAds)
{
    struct Case {
        const char* name;
        ConsentOutcome outcome;
        double firstRequestAfter; // unscaled seconds
        bool personalised;
        bool canRequestAds;
    };
    const double formAnswered = adtiming::kConsentInfo + adtiming::kConsentForm;
    const Case cases[] = {
        {"NotRequired", ConsentOutcome::NotRequired, 2.0, true, true},
        {"Given", ConsentOutcome::Required, formAnswered, true, true},
        {"Denied", ConsentOutcome::Denied, formAnswered, false, false},
        {"InfoError", ConsentOutcome::Error, 2.0, false, false},
        {"FormError", ConsentOutcome::FormError, 2.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world(WorldOptions::Quiet());
        world.GetTimeline().ToMemory();
        world.Scenes().AddScene("Consent", nullptr);
        world.Scenes().AddScene("MainMenu", [](World&) {});
        AdSimulation sim;
        sim.consent = c.outcome;
        AdRuntime::Of(world).Configure(sim);
        world.CreateGameObject("AdsManager").AddComponent<AdsManager>();
        world.CreateGameObject("ConsentManagementSystem").AddComponent<ConsentManagementSystem>();
        double firstRequest = -1.0;
        int requests = 0;
        int nonPersonalised = 0;
        while (world.Clock().UnscaledTime() < 8.0) {
            world.Tick(1.0f / 60.0f);
            // The lines are cleared after each tick, so a request is counted once and the clock
            // read here is that of the frame that made it.
            for (const std::string& line : world.GetTimeline().Lines()) {
                // The consent service's own request is an "ad" event too. It comes before the
                // answer, so counting it would spoil both the time of the first request and the
                // tally of non-personalised ones.
                if (line.find(R"("ev":"ad")") == std::string::npos ||
                    line.find(R"("event":"request")") == std::string::npos ||
                    line.find(R"("network":"consent")") != std::string::npos) {
                    continue;
                }
                if (firstRequest < 0.0) {
                    firstRequest = world.Clock().UnscaledTime();
                }
                ++requests;
                nonPersonalised += line.find("non-personalised") != std::string::npos ? 1 : 0;
            }
            world.GetTimeline().ClearLines();
        }
        // Without this check a run with no requests would satisfy the refusal cases, where the
        // expected count equals the number of requests: 0 would match 0.
        ASSERT_GT(requests, 0);
        EXPECT_GE(firstRequest, c.firstRequestAfter);
        EXPECT_LE(firstRequest, c.firstRequestAfter + 0.1);
        // A mixture fails either way: the non-personalised count has to be nought, or the same as
        // the number of requests.
        EXPECT_EQ(nonPersonalised, c.personalised ? 0 : requests);
        EXPECT_EQ(AdRuntime::Of(world).Consent().CanRequestAds(), c.canRequestAds);
        // CanRequestAds() is false for a refusal and for both errors, but this log line belongs to
        // the refusal alone.
        EXPECT_EQ(world.GetLog().Contains("Consent not given: ads may not be requested."),
                  c.outcome == ConsentOutcome::Denied);
    }
}

} // namespace
} // namespace dz::test
