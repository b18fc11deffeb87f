/*
 * Flies a drone at three frame rates and checks its cycle: out to the target, one box dropped
 * within 5 units, 10 s of hovering, then the drift back until it switches itself off. The fixture
 * builds the drone hidden, and activating its object starts a showing. The test reads the drone's
 * public fields and position after each step and compares the distance left with the fixed share
 * one frame should cover. A second showing starts from wherever the first one ended. A separate
 * test empties the template list and expects a warning instead of a box.
 */
#include "match/DroneController.hpp"
#include "content/LootBoxParts.hpp"
#include "match/LootBoxController.hpp"
#include "support/WorldFixture.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace dz {
namespace {

// The shares are rate divided by fps, so at 100 fps they are 2/100 = 0.02, 0.01/100 = 0.0001 and
// 0.1/100 = 0.001. A new frame rate needs all three worked out again.
struct DroneCase {
    int fps;
    // Of the distance left, what one frame covers at the approach rates 2, 0.01 and 0.1.
    float outShare;
    float hoverShare;
    float backShare;
};

class DroneFlight : public test::WorldFixture, public ::testing::WithParamInterface<DroneCase> {
  protected:
    static constexpr glm::vec3 kStart{0, 40, -200};
    static constexpr glm::vec3 kTarget{0, 10, 0};

    DroneFlight()
    {
        // Set before the first Step, since the expected shares hold only for frames of exactly
        // this length.
        frameSeconds = 1.0f / static_cast<float>(GetParam().fps);
        drone = &content::BuildDrone(world, kStart, kTarget);
        Step();
    }

    // The box hanging under the drone is not counted: the test expects 0 here while the drone
    // already carries one. A rise in this number therefore means a dropped copy.
    std::size_t Boxes()
    {
        std::vector<LootBoxController*> boxes;
        world.FindObjectsOfType(boxes, true);
        return boxes.size();
    }
    glm::vec3 At() const { return drone->transform().Position(); }

    // Steps until the count of boxes grows, checking that every frame on the way covers share of what is left to
    // the target. Returns the distance at the drop.
    float FlyOutAndDrop(float share)
    {
        std::size_t before = Boxes();
        float d = glm::distance(At(), kTarget);
        // The frame limit ends the loop if no box is dropped; the count check after it then fails
        // instead of the test hanging.
        for (int frame = 0; frame < 100000 && Boxes() == before; ++frame) {
            Step();
            float now = glm::distance(At(), kTarget);
            if (Boxes() == before) {
                // The distance is taken after the move, so a frame that ends below 5 units without
                // a new box is a late drop.
                EXPECT_GE(now, 5.0f) << "no drop while 5 units or more away";
            } else {
                std::vector<LootBoxController*> boxes;
                world.FindObjectsOfType(boxes, true);
                // The copy is made where the box hangs, under the drone as this frame's move left it.
                EXPECT_LT(glm::distance(boxes.back()->transform().Position(), At() + glm::vec3(0, -1.5f, 0)), 1e-3f);
            }
            // Each frame removes a fixed share of what is left, so the ratio of successive
            // distances stays constant: with a share of 0.02, 100 units become 98 and then 96.04.
            // The dropping frame is checked too, as the drone still makes its full move in it.
            EXPECT_NEAR(now / d, 1.0f - share, 1e-4f) << "frame " << frame;
            d = now;
        }
        EXPECT_EQ(Boxes(), before + 1);
        return d;
    }

    DroneController* drone = nullptr;
};

TEST_P(DroneFlight, DropsOneBoxNearTheTargetHoversThenDriftsBackAndSwitchesOffOnceForEachShowing)
{
    const DroneCase& c = GetParam();
    ASSERT_FALSE(drone->gameObject().ActiveSelf());
    ASSERT_EQ(Boxes(), 0u);

    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(::testing::Message() << "showing " << showing);
        // Read anew for each showing, because the drone switches off up to 5 units away from where
        // it was shown and the next flight returns to that new place.
        glm::vec3 shownAt = At();
        drone->gameObject().SetActive(true);
        EXPECT_TRUE(drone->lootbox->ActiveSelf()) << "the hanging box shows with the drone";
        EXPECT_EQ(drone->spawnPosition, shownAt);
        EXPECT_FALSE(drone->dropeedPrefab);

        float atDrop = FlyOutAndDrop(c.outShare);
        EXPECT_LT(atDrop, 5.0f);
        // Dividing by the share that remains gives the distance one frame earlier. With a share of
        // 0.02, a drop at 4.95 means about 5.05 the frame before, which was still too far.
        EXPECT_GE(atDrop / (1.0f - c.outShare), 5.0f) << "drops on the first frame within 5 units";
        EXPECT_TRUE(drone->dropeedPrefab);
        EXPECT_FALSE(drone->lootbox->ActiveSelf()) << "the hanging box is gone once dropped";
        EXPECT_EQ(drone->speed, 0.01f);
        double droppedAt = Now();

        // Hovering: barely moving, back toward where it was shown.
        float back = glm::distance(At(), shownAt);
        Step();
        EXPECT_NEAR(glm::distance(At(), shownAt) / back, 1.0f - c.hoverShare, 1e-5f);
        // The limit of 11 s leaves room beyond the expected 10 s; the next check pins the exact
        // time.
        ASSERT_TRUE(AdvanceUntil([&] { return drone->speed != 0.01f; }, 11.0));
        EXPECT_NEAR(Now() - droppedAt, 10.0, 1e-4) << "on the frame at which 10 s have passed";
        EXPECT_EQ(drone->speed, 0.1f);

        back = glm::distance(At(), shownAt);
        Step();
        EXPECT_NEAR(glm::distance(At(), shownAt) / back, 1.0f - c.backShare, 1e-5f);
        ASSERT_TRUE(AdvanceUntil([&] { return !drone->gameObject().ActiveSelf(); }, 120.0));
        EXPECT_LT(glm::distance(At(), shownAt), 5.0f) << "switches off near where it was shown";
        EXPECT_EQ(Boxes(), static_cast<std::size_t>(showing)) << "one box for each showing";
    }
    // More time passes with the drone switched off, and the total must stay at one box from each
    // of the two showings.
    Advance(5.0);
    EXPECT_EQ(Boxes(), 2u);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, DroneFlight,
                         ::testing::Values(DroneCase{100, 0.02f, 0.0001f, 0.001f},
                                           DroneCase{50, 0.04f, 0.0002f, 0.002f},
                                           DroneCase{25, 0.08f, 0.0004f, 0.004f}),
                         [](const ::testing::TestParamInfo<DroneCase>& param) {
                             return std::to_string(param.param.fps) + "fps";
                         });

TEST(DroneWithoutTemplates, GoesBackWithAWarningAndDropsNothing)
{
    World world(WorldOptions::Quiet());
    DroneController& drone = content::BuildDrone(world, {0, 20, -30}, {0, 10, 0});
    // Emptied while the drone is still hidden, so the whole flight runs without templates.
    drone.lootboxPrefabs.clear();
    drone.gameObject().SetActive(true);
    for (int i = 0; i < 600 && !drone.dropeedPrefab; ++i) {
        world.Tick(1.0f / 60.0f);
    }
    // The flag is set even though nothing was dropped, so it marks the drop as dealt with rather
    // than proving that a box exists.
    EXPECT_TRUE(drone.dropeedPrefab);
    EXPECT_TRUE(world.GetLog().Contains("Drone Drone has no loot-box templates; nothing dropped"));
    std::vector<LootBoxController*> boxes;
    world.FindObjectsOfType(boxes, true);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
} // namespace dz
