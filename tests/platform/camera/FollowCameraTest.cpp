/*
 * Checks how far a FollowCamera moves its own object towards a target each frame, when it stands
 * still and where it settles at an offset, and then which camera a World answers as its main one.
 * The fixture sets a target and a rig at a known gap and turn, frames are run, and Distance and
 * Angle measure what is left. The fixture leaves the camera's target unset, so each test chooses
 * when following begins.
 */
#include "platform/camera/FollowCamera.hpp"
#include "platform/camera/Camera.hpp"
#include "support/WorldFixture.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace dz {
namespace {

class FollowCameraTest : public test::WorldFixture {
  protected:
    FollowCameraTest()
        : target(world.CreateGameObject("FollowPoint")), rig(world.CreateGameObject("AutoCam")),
          cam(rig.AddComponent<FollowCamera>())
    {
        target.transform().SetPosition({10.0f, 0.0f, 0.0f});
        target.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        cam.moveSpeed = 3.0f;
        cam.turnSpeed = 6.0f;
    }
    float Distance() const { return glm::length(target.transform().Position() - rig.transform().Position()); }
    float Angle() const
    {
        // A quaternion and its negative are the same rotation, hence the absolute value; rounding
        // can push the dot product a hair above 1, where acos gives NaN, hence the cap.
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(rig.transform().Rotation(),
                                                                               target.transform().Rotation())))));
    }

    // Members are built in the order declared here, and cam is added to rig, so rig must stay
    // above it.
    GameObject& target;
    GameObject& rig;
    FollowCamera& cam;
};

TEST_F(FollowCameraTest, ClosesTheGapByTheFractionItsSpeedsGiveEachFrame)
{
    cam.target = target;
    Step(); // wakes, starts and takes the first step
    // Each frame leaves 1 - kFrame * 3 of the gap, so 60 frames leave that factor to the 60th
    // power.
    float keep = 1.0f - kFrame * cam.moveSpeed;
    EXPECT_NEAR(Distance(), 10.0f * keep, 1e-4f);
    Step(59);
    EXPECT_NEAR(Distance(), 10.0f * std::pow(keep, 60.0f), 1e-3f);
    EXPECT_LT(Angle(), 90.0f * 0.01f) << "turn speed 6 has all but finished the quarter turn in a second";

    // A speed that covers the whole gap in one frame lands exactly.
    cam.moveSpeed = 1000.0f;
    Step();
    EXPECT_NEAR(Distance(), 0.0f, 1e-5f);
}

TEST_F(FollowCameraTest, StandsStillWhileDisabledOrWithoutATarget)
{
    rig.transform().SetPosition({0.0f, 5.0f, 0.0f});
    const glm::vec3 rest = rig.transform().Position();
    Step(30); // no target
    EXPECT_EQ(rig.transform().Position(), rest);

    cam.target = target;
    cam.SetEnabled(false);
    Step(30);
    EXPECT_EQ(rig.transform().Position(), rest);

    cam.SetEnabled(true);
    world.Destroy(target);
    Step(30);
    EXPECT_EQ(rig.transform().Position(), rest) << "a destroyed target counts as none";
}

TEST_F(FollowCameraTest, AtAnOffsetItRidesWithTheTargetsTurnAndFacesTheTarget)
{
    cam.target = target;
    // Turned 90 degrees about y, the target's own +z is the world's +x.
    cam.offset = {0.0f, 5.0f, -10.0f};
    Advance(5.0);
    // The turn takes the offset (0, 5, -10) to (-10, 5, 0), so the rig should settle at (0, 5, 0).
    glm::vec3 expected = target.transform().Position() + glm::vec3(-10.0f, 5.0f, 0.0f);
    EXPECT_LT(glm::length(rig.transform().Position() - expected), 0.01f);
    glm::vec3 toTarget = glm::normalize(target.transform().Position() - rig.transform().Position());
    EXPECT_GT(glm::dot(rig.transform().Forward(), toTarget), 0.999f) << "it looks at the target";
    cam.offset = glm::vec3(0.0f);
    Advance(5.0);
    EXPECT_LT(Distance(), 0.01f) << "without one, the target itself";
    EXPECT_LT(Angle(), 0.5f);
}

TEST(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedSo)
{
    World world;
    world.CreateGameObject("Minimap").AddComponent<Camera>();
    GameObject& off = world.CreateGameObject("Off");
    off.SetTag("MainCamera");
    off.AddComponent<Camera>().SetEnabled(false);
    GameObject& main = world.CreateGameObject("Main");
    main.SetTag("MainCamera");
    Camera& c = main.AddComponent<Camera>();
    // Minimap is untagged and Off is disabled, so both are passed over though made earlier.
    EXPECT_EQ(Camera::Main(world), &c);
    main.SetActive(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
}

} // namespace
} // namespace dz
