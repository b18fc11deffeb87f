/*
 * Loads the campaign level, moves its player straight into objective volumes and checks the answer
 * in the HUD's taskCompleted count and in which named objects are active. SetUp finds the HUD anew
 * for each test, and PutPlayer runs the frames a trigger needs before the checks read anything.
 * One objective is followed through its button and timed briefing, or entered and left again. The
 * last one is different: its volume starts disabled, is woken by a separate edge volume and
 * completes on entry.
 */
#include "match/ObjectiveTrigger.hpp"
#include "match/EdgeClimbTriggerActivate.hpp"
#include "match/StatusBar.hpp"
#include "platform/kit/MapMarker.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "support/LevelFixture.hpp"

#include <gtest/gtest.h>
#include <string>

namespace dz {
namespace {

// The campaign level's objectives, walked into by moving the player.
class ObjectiveTriggerTest : public test::LevelFixture {
  protected:
    void SetUp() override
    {
        LoadCampaign();
        hud = StatusBar::instance(world).Get();
        // A fatal failure in SetUp keeps the test body from running, so the tests use hud without
        // checking it.
        ASSERT_NE(hud, nullptr);
    }
    void PutPlayer(const glm::vec3& at)
    {
        Object("Player").transform().SetPosition(at);
        // Trigger enters and leaves are decided at fixed steps, which one short frame may not
        // have.
        Step(3);
    }
    glm::vec3 At(const char* objective) { return Object(objective).transform().Position(); }
    ObjectiveTrigger& Trigger(const char* objective) { return *Object(objective).GetComponent<ObjectiveTrigger>(); }
    StatusBar* hud = nullptr;
};

TEST_F(ObjectiveTriggerTest, EnterAndPressBriefsOverARunningMatchThenCompletesFiveSecondsLater)
{
    ASSERT_TRUE(Active("Objective1"));
    EXPECT_FALSE(Active("ObjectiveButton"));
    PutPlayer(At("Objective1"));
    ASSERT_TRUE(Active("ObjectiveButton"));

    // The States() check below expects exactly two entries, so whatever was recorded before the
    // press is dropped first.
    world.GetTimeline().ClearLines();
    Click("ObjectiveButton");
    const double pressedAt = Now();
    EXPECT_TRUE(Active("ObjectiveView"));
    EXPECT_TRUE(Active("Intel1"));
    EXPECT_FALSE(Active("ObjectiveButton"));
    EXPECT_FALSE(Active("HUD")) << "the briefing hides the other canvases";
    EXPECT_EQ(TimeScale(), 1.0f) << "the match keeps running under the briefing";
    EXPECT_FALSE(Object("Objective1").GetComponent<BoxCollider>()->Enabled());

    // Stops just short of the five seconds; the wait after it may add 0.2 s, so completion has to
    // fall between 4.9 and 5.1 s.
    Advance(4.9);
    EXPECT_EQ(hud->taskCompleted, 0);
    ASSERT_TRUE(AdvanceUntil([&] { return hud->taskCompleted == 1; }, 0.2));
    EXPECT_NEAR(Now() - pressedAt, 5.0, 2 * frameSeconds);
    EXPECT_FALSE(Active("ObjectiveView"));
    EXPECT_FALSE(Active("Intel1"));
    EXPECT_TRUE(Active("HUD"));
    EXPECT_TRUE(Active("Objective2")) << "the next objective is shown";
    EXPECT_TRUE(Active("Popup"));
    EXPECT_EQ(States(), (std::vector<std::string>{"OpenObjective", "CloseObjective"}));

    EXPECT_NE(Object("Objective1").GetComponent<MapMarker>(), nullptr);
    Advance(1.05);
    EXPECT_EQ(Object("Objective1").GetComponent<MapMarker>(), nullptr) << "its marker goes 1 s later";

    Trigger("Objective1").Over();
    EXPECT_EQ(hud->taskCompleted, 1) << "a second end raises no second event";
}

TEST_F(ObjectiveTriggerTest, EnteringAndLeavingWithoutPressingRaisesNothing)
{
    PutPlayer(At("Objective1"));
    ASSERT_TRUE(Active("ObjectiveButton"));
    PutPlayer(At("Objective1") + glm::vec3(30, 0, 0));
    EXPECT_FALSE(Active("ObjectiveButton"));
    // Longer than the five seconds a pressed objective takes, so a completion started by mere
    // entry would have shown by now.
    Advance(6.0);
    EXPECT_EQ(hud->taskCompleted, 0);
    EXPECT_FALSE(Active("ObjectiveView"));
    EXPECT_TRUE(Object("Objective1").GetComponent<BoxCollider>()->Enabled());
}

TEST_F(ObjectiveTriggerTest, TheLastObjectiveWakesWithItsEdgeVolumeAndCompletesOnEntry)
{
    // Ends the first four objectives directly, without walking or pressing, which brings the count
    // to 4 and shows Objective5.
    for (int n = 1; n <= 4; ++n) {
        std::string name = "Objective" + std::to_string(n);
        Object(name).GetComponent<ObjectiveTrigger>()->Over();
    }
    ASSERT_EQ(hud->taskCompleted, 4);
    ASSERT_TRUE(Active("Objective5"));
    auto* volume = Object("Objective5").GetComponent<BoxCollider>();
    EXPECT_FALSE(volume->Enabled()) << "asleep until something comes near";

    PutPlayer(At("Objective5"));
    EXPECT_TRUE(volume->Enabled());
    // The frames inside PutPlayer wake the volume; these let the newly enabled volume notice the
    // player already standing in it.
    Step(3);
    EXPECT_EQ(hud->taskCompleted, 5) << "completed on entry, no button press";
    EXPECT_TRUE(Trigger("Objective5").once);
    EXPECT_TRUE(Active("ObjectiveButton")) << "its button stays shown";
    ASSERT_TRUE(AdvanceUntil([&] { return Active("GameOverView"); }, 2.5));
    EXPECT_EQ(TextOf("Title"), "Game Finished");
    EXPECT_EQ(TextOf("SubTitle"), "Congrats!");
}

TEST_F(ObjectiveTriggerTest, TheEdgeVolumeWakesItsTriggerForAnyoneWhoEnters)
{
    auto* edge = Object("EdgeClimbTrigger").GetComponent<EdgeClimbTriggerActivate>();
    ASSERT_NE(edge, nullptr);
    BoxCollider* target = edge->triggerToActivate.Get();
    ASSERT_NE(target, nullptr);
    // Shown by hand with no earlier objective ended, so the count is still 0 when the guard
    // arrives.
    Object("Objective5").SetActive(true);
    Step();
    EXPECT_FALSE(target->Enabled());

    GameObject& guard = world.CreateGameObject("Guard");
    guard.SetTag("Enemy");
    guard.AddComponent<Rigidbody>().isKinematic = true;
    guard.AddComponent<BoxCollider>().size = {0.6f, 1.8f, 0.6f};
    // Ten units to the side, the guard reaches the edge volume and not the objective's own centre.
    guard.transform().SetPosition(At("Objective5") + glm::vec3(10, 1, 0));
    Step(3);
    EXPECT_TRUE(target->Enabled()) << "no tag is checked";
    EXPECT_EQ(hud->taskCompleted, 0) << "an enemy does not complete the objective";
}

} // namespace
} // namespace dz
