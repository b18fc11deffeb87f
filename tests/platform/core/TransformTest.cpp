/*
 * Checks how a Transform turns local values into world placement through its parents, and back
 * when world values are set. It also covers what reparenting keeps and the conversion between
 * Euler angles and quaternions. Expected positions are small enough to work out by hand.
 */
#include "platform/core/World.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>

namespace dz {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class TransformTest : public test::WorldFixture {};

TEST_F(TransformTest, WorldPlacementFollowsTheParentChain)
{
    GameObject& parent = world.CreateGameObject("Parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = world.CreateGameObject("Child", &parent);
    // The parent's scale doubles this to (0, 0, 2), its turn makes it (2, 0, 0), and its position
    // brings it to (12, 0, 0).
    child.transform().SetLocalPosition({0, 0, 1});

    // Turning 90 degrees about y sends local forward (z) to world right (x).
    ExpectNear(child.transform().Position(), {12, 0, 0});
    ExpectNear(child.transform().Forward(), {1, 0, 0});
    ExpectNear(child.transform().LossyScale(), {2, 2, 2});

    // The way back: 5 above the parent, divided by its scale of 2, is a local height of 2.5.
    child.transform().SetPosition({10, 5, 0});
    ExpectNear(child.transform().LocalPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValuesAsAsked)
{
    GameObject& a = world.CreateGameObject("A");
    a.transform().SetPosition({5, 0, 0});
    GameObject& b = world.CreateGameObject("B");
    b.transform().SetPosition({1, 2, 3});

    // Keeping the world place changes the local one: (1, 2, 3) minus the parent's (5, 0, 0) is
    // (-4, 2, 3).
    b.SetParent(&a, true);
    ExpectNear(b.transform().Position(), {1, 2, 3});
    ExpectNear(b.transform().LocalPosition(), {-4, 2, 3});

    b.SetParent(nullptr, true);
    // Detaching made the local values (1, 2, 3) again. They are kept this time, so the world place
    // shifts to (6, 2, 3).
    b.SetParent(&a, false);
    ExpectNear(b.transform().LocalPosition(), {1, 2, 3});
    ExpectNear(b.transform().Position(), {6, 2, 3});
    EXPECT_EQ(world.Roots().size(), 1u);

    // b is already a child of a.
    a.SetParent(&b); // a cycle is refused
    EXPECT_EQ(a.Parent(), nullptr);
}

TEST(TransformEuler, AnglesRoundTripAndReadInZeroTo360)
{
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {-90, 0, 0}, {10, -30, 0}, {0, 350, 0}, {80, 200, 10}};
    for (const glm::vec3& degrees : cases) {
        SCOPED_TRACE(testing::Message() << degrees.x << "," << degrees.y << "," << degrees.z);
        glm::vec3 read = Transform::ToEuler(Transform::FromEuler(degrees));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(read[i], 0.0f);
            EXPECT_LT(read[i], 360.0f);
        }
        // Different angles can describe one rotation, so the rotations are compared and not the
        // numbers. The absolute dot product is 1 for equal ones, whichever sign the quaternion
        // has.
        glm::quat back = Transform::FromEuler(read);
        glm::quat original = Transform::FromEuler(degrees);
        EXPECT_NEAR(std::abs(glm::dot(back, original)), 1.0f, 1e-4f);
    }
    EXPECT_NEAR(Transform::ToEuler(Transform::FromEuler({0, -90, 0})).y, 270.0f, 1e-3f);
}

} // namespace
} // namespace dz
