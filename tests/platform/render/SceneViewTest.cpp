/*
 * Checks which shapes are gathered for drawing and in what order. Each test fills a world that
 * holds one tagged main camera at its default place, gathers the scene for a given aspect ratio
 * and inspects the resulting items. Opaque items come first, up to the opaque count, and
 * see-through ones follow.
 */
#include "platform/render/SceneView.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>

namespace dz {
namespace {

class SceneViewTest : public test::WorldFixture {
  protected:
    void SetUp() override
    {
        GameObject& camera = world.CreateGameObject("Main Camera");
        camera.SetTag(Camera::kMainCameraTag);
        camera.AddComponent<Camera>();
    }

    // An alpha below one makes the shape see-through; the collider decides whether it is drawn as
    // a box or a ball.
    GameObject& Thing(const char* name, glm::vec3 at, float alpha = 1.0f, bool sphere = false)
    {
        GameObject& o = world.CreateGameObject(name);
        if (sphere) {
            o.AddComponent<SphereCollider>();
        } else {
            o.AddComponent<BoxCollider>();
        }
        o.AddComponent<ShapeRenderer>().color = {1.0f, 1.0f, 1.0f, alpha};
        o.transform().SetPosition(at);
        return o;
    }
};

TEST_F(SceneViewTest, WhatTheCameraCannotSeeIsCulled)
{
    Thing("Ahead", {0, 0, 10});
    Thing("Behind", {0, 0, -10});
    Thing("FarLeft", {-200, 0, 10});
    Thing("BeyondFar", {0, 0, 6000});
    // Its middle is behind the camera but its size reaches into view.
    GameObject& big = Thing("Big", {0, 0, -5});
    big.transform().SetLocalScale(glm::vec3(20.0f));
    SceneView view = GatherScene(world, 16.0f / 9.0f);
    // Ahead and Big remain; the other three each fail in a different direction.
    ASSERT_EQ(view.items.size(), 2u);
    EXPECT_EQ(view.opaqueCount, 2u);
}

TEST_F(SceneViewTest, OpaqueItemsComeInRunsOfOneMeshThenSeeThroughOnesFarToNear)
{
    Thing("Box1", {0, 0, 10});
    Thing("Ball1", {1, 0, 10}, 1.0f, true);
    Thing("Glass Near", {0, 0, 5}, 0.5f);
    Thing("Box2", {2, 0, 10});
    Thing("Glass Far", {0, 0, 30}, 0.5f);
    Thing("Ball2", {3, 0, 10}, 1.0f, true);
    SceneView view = GatherScene(world, 1.0f);
    ASSERT_EQ(view.items.size(), 6u);
    ASSERT_EQ(view.opaqueCount, 4u);
    // Counts the places where neighbouring opaque items differ in mesh. Creation order (box, ball,
    // box, ball) would give 3, grouped meshes give 1.
    int changes = 0;
    for (std::size_t i = 1; i < view.opaqueCount; ++i) {
        changes += view.items[i].mesh != view.items[i - 1].mesh ? 1 : 0;
    }
    EXPECT_EQ(changes, 1) << "boxes together, balls together";
    // The fourth matrix column holds the position. The farther glass must come first so that the
    // nearer one blends over it.
    EXPECT_FLOAT_EQ(view.items[4].model[3].z, 30.0f);
    EXPECT_FLOAT_EQ(view.items[5].model[3].z, 5.0f);
}

TEST_F(SceneViewTest, AShapeWithoutAFinitePlaceIsLeftOut)
{
    GameObject& lost = Thing("Lost", {0, 0, 10});
    lost.GetComponent<ShapeRenderer>()->shape = ShapeRenderer::Shape::Sphere;
    // One NaN in the size is enough to drop the item, although its position is finite.
    lost.GetComponent<ShapeRenderer>()->size = {std::nanf(""), 1.0f, 1.0f};
    EXPECT_TRUE(GatherScene(world, 1.0f).items.empty());
}

} // namespace
} // namespace dz
