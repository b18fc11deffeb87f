/*
 * Renders small 3D scenes to an image and checks single pixels for the expected colour. The
 * fixture sets up a ground and a camera; a test adds or changes objects, gathers the scene again
 * and draws it, so each shot reflects the world at that moment. Most checks ask which channel
 * dominates instead of an exact colour, because light, shadow and fog change the shade. Pixel rows
 * count from the top.
 */
#include "platform/render/gl/OffscreenRenderer.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "support/TempDir.hpp"
#include "support/gl/RendererFixture.hpp"

#include <algorithm>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

namespace dz {
namespace {

const glm::vec4 kGround{0.2f, 0.6f, 0.2f, 1.0f};
const glm::vec4 kRed{0.9f, 0.1f, 0.1f, 1.0f};

// The distance is taken over the three channels together, so small errors in each of them add up.
bool Near(glm::vec3 a, glm::vec3 b, float within = 0.05f)
{
    return glm::length(a - b) < within;
}

// Comparing channels with each other lets the ground pass when it is darkened: half of its colour
// is (0.1, 0.3, 0.1), and green still leads by 0.2.
bool Greenish(glm::vec3 c)
{
    return c.g > c.r + 0.1f && c.g > c.b + 0.1f;
}

// The margin is wider than for green. Half of the red used here is (0.45, 0.05, 0.05), which still
// passes with a lead of 0.4.
bool Reddish(glm::vec3 c)
{
    return c.r > c.g + 0.2f && c.r > c.b + 0.2f;
}

// A flat ground and a main camera standing above it, looking level along +z.
class OffscreenRendererTest : public test::RendererFixture<160, 90> {
  protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        // A skip in the base set-up only returns from that function, so this one must stop too
        // before it goes on. GoogleTest then leaves out the test body.
        if (IsSkipped()) {
            return;
        }
        GameObject& ground = world.CreateGameObject("Ground");
        ground.AddComponent<BoxCollider>().size = {400.0f, 1.0f, 400.0f};
        ground.AddComponent<ShapeRenderer>().color = kGround;
        // The box is 1 m thick, so a centre at -0.5 puts its top at height 0 and the camera 2 m
        // above it.
        ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
        camera = &world.CreateGameObject("Main Camera");
        camera->SetTag(Camera::kMainCameraTag);
        camera->AddComponent<Camera>();
        camera->transform().SetPosition({0.0f, 2.0f, 0.0f});
    }

    // The cast keeps the division in floating point: 160 / 90 gives 1.78, where integers would
    // give 1. The scene is gathered anew for each call, so changes to the world show in the next
    // shot.
    RgbImage Shot() { return renderer->Draw(GatherScene(world, static_cast<float>(kWidth) / kHeight)); }

    // The world owns the camera object; this pointer stays null when the set-up is skipped.
    GameObject* camera = nullptr;
};

TEST_F(OffscreenRendererTest, SkyAboveTheHorizonGroundBelowAsTheCameraLooks)
{
    RgbImage level = Shot();
    ASSERT_EQ(level.Width(), kWidth);
    ASSERT_EQ(level.Height(), kHeight);
    // The left edge, the middle and the right edge are sampled, a few rows in from the top and the
    // bottom.
    for (int x : {0, kWidth / 2, kWidth - 1}) {
        EXPECT_TRUE(Near(level.UnitAt(x, 2), OffscreenRenderer::kSkyColor)) << "top at x " << x;
        EXPECT_TRUE(Greenish(level.UnitAt(x, kHeight - 3))) << "bottom at x " << x;
    }

    // Looking down, the ground fills the picture; looking up, the sky does.
    camera->transform().SetEulerAngles({80.0f, 0.0f, 0.0f});
    RgbImage down = Shot();
    EXPECT_TRUE(Greenish(down.UnitAt(kWidth / 2, 2)));
    EXPECT_TRUE(Greenish(down.UnitAt(kWidth / 2, kHeight - 3)));
    camera->transform().SetEulerAngles({-80.0f, 0.0f, 0.0f});
    RgbImage up = Shot();
    EXPECT_TRUE(Near(up.UnitAt(kWidth / 2, 2), OffscreenRenderer::kSkyColor));
    EXPECT_TRUE(Near(up.UnitAt(kWidth / 2, kHeight - 3), OffscreenRenderer::kSkyColor));
}

TEST_F(OffscreenRendererTest, EachShapeIsDrawnWhereItStandsAndHiddenWithItsObject)
{
    struct Case {
        const char* name;
        void (*add)(GameObject&);
    };
    // The first three cases take their shape from a collider, the last from the renderer's own
    // shape and size.
    const Case cases[] = {
        {"box", [](GameObject& o) { o.AddComponent<BoxCollider>().size = glm::vec3(2.0f); }},
        {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>().radius = 1.0f; }},
        {"capsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>().radius = 0.8f; }},
        {"own cylinder, no collider",
         [](GameObject& o) {
             auto& look = o.AddComponent<ShapeRenderer>();
             look.shape = ShapeRenderer::Shape::Cylinder;
             look.size = {1.5f, 3.0f, 1.5f};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& thing = world.CreateGameObject(c.name);
        c.add(thing);
        // The cylinder case has already added its renderer, so a second one is not put on the same
        // object.
        if (thing.GetComponent<ShapeRenderer>() == nullptr) {
            thing.AddComponent<ShapeRenderer>();
        }
        thing.GetComponent<ShapeRenderer>()->color = kRed;
        // Right of the camera's line of sight, at eye height, 10 m ahead.
        thing.transform().SetPosition({3.0f, 2.0f, 10.0f});
        RgbImage shot = Shot();
        // With a width of 160 this is pixel 106 on the middle row. The mirrored pixel, 54, must
        // not be red, which would catch a picture flipped left to right.
        glm::vec3 right = shot.UnitAt(kWidth / 2 + kWidth / 6, kHeight / 2);
        EXPECT_TRUE(Reddish(right)) << right.r << " " << right.g << " " << right.b;
        EXPECT_FALSE(Reddish(shot.UnitAt(kWidth / 2 - kWidth / 6, kHeight / 2)));
        thing.SetActive(false);
        EXPECT_FALSE(Reddish(Shot().UnitAt(kWidth / 2 + kWidth / 6, kHeight / 2)));
        // The shape is removed and the world stepped before the next case, which puts its own
        // shape in the same place.
        world.Destroy(thing);
        Step();
    }
}

TEST_F(OffscreenRendererTest, TriggersAreNotDrawn)
{
    GameObject& zone = world.CreateGameObject("Zone");
    BoxCollider& box = zone.AddComponent<BoxCollider>();
    box.size = glm::vec3(4.0f);
    box.isTrigger = true;
    zone.AddComponent<ShapeRenderer>().color = kRed;
    zone.transform().SetPosition({0.0f, 2.0f, 10.0f});
    EXPECT_FALSE(Reddish(Shot().UnitAt(kWidth / 2, kHeight / 2)));
    // Turning the same box solid makes it appear, so the first check did not pass merely because
    // the box was out of view.
    box.isTrigger = false;
    EXPECT_TRUE(Reddish(Shot().UnitAt(kWidth / 2, kHeight / 2)));
}

TEST_F(OffscreenRendererTest, ADisabledRendererHidesItsObjectAndAnOwnShapeShowsATrigger)
{
    GameObject& body = world.CreateGameObject("Body");
    body.AddComponent<BoxCollider>().size = glm::vec3(2.0f);
    ShapeRenderer& look = body.AddComponent<ShapeRenderer>();
    look.color = kRed;
    body.transform().SetPosition({0.0f, 2.0f, 10.0f});
    EXPECT_TRUE(Reddish(Shot().UnitAt(kWidth / 2, kHeight / 2)));
    // The body stays disabled from here on, so the red found below comes from the pickup's crate.
    look.SetEnabled(false);
    EXPECT_FALSE(Reddish(Shot().UnitAt(kWidth / 2, kHeight / 2)));

    // A pickup: its volume is a trigger, its crate an own shape.
    GameObject& pickup = world.CreateGameObject("Pickup");
    BoxCollider& volume = pickup.AddComponent<BoxCollider>();
    volume.size = glm::vec3(6.0f);
    volume.isTrigger = true;
    ShapeRenderer& crate = pickup.AddComponent<ShapeRenderer>();
    // Choosing a shape makes the renderer draw that one and not the collider, so the trigger flag
    // no longer hides the object.
    crate.shape = ShapeRenderer::Shape::Box;
    crate.color = kRed;
    pickup.transform().SetPosition({-3.0f, 2.0f, 10.0f});
    RgbImage shot = Shot();
    EXPECT_TRUE(Reddish(shot.UnitAt(kWidth / 2 - kWidth / 6, kHeight / 2)));
    // The crate is 1 m wide; the 6 m volume around it is not drawn.
    EXPECT_FALSE(Reddish(shot.UnitAt(kWidth / 2 - kWidth / 3, kHeight / 2)));
}

TEST_F(OffscreenRendererTest, ASpriteWithPixelsIsDrawnAsItsPictureTheRightWayUp)
{
    GameObject& sign = world.CreateGameObject("Sign");
    sign.transform().SetPosition({0.0f, 2.0f, 5.0f});
    // At 200 by 200 sprite pixels for 2 m, 100 pixels make a metre, whatever the size of the
    // painted picture.
    SpriteRenderer& look = sign.AddComponent<SpriteRenderer>();
    // 2 m square: red over blue.
    look.sprite = Sprite::Painted("red_over_blue", 200, 200, [] {
        SpritePixels p;
        p.width = 1;
        p.height = 2;
        // One column by two rows of four bytes makes 8 bytes, with the top row first.
        p.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
        return p;
    });
    RgbImage shot = Shot();
    // Row 37 lies above the sign's middle at row 45 and row 53 below it, so an upside-down picture
    // would swap the two colours.
    EXPECT_TRUE(Reddish(shot.UnitAt(kWidth / 2, kHeight / 2 - 8)));
    glm::vec3 below = shot.UnitAt(kWidth / 2, kHeight / 2 + 8);
    EXPECT_TRUE(below.b > below.r + 0.3f && below.b > below.g + 0.3f) << "blue below";
    // Without pixels the same sprite is a stand-in colour of its name, one colour top and bottom.
    look.sprite = Sprite::Create("red_over_blue", 200, 200);
    RgbImage standIn = Shot();
    EXPECT_TRUE(Near(standIn.UnitAt(kWidth / 2, kHeight / 2 - 8), standIn.UnitAt(kWidth / 2, kHeight / 2 + 8)));
}

TEST_F(OffscreenRendererTest, FarThingsFadeIntoTheSkyAndTheGroundIsGrained)
{
    GameObject& near = world.CreateGameObject("Near");
    near.AddComponent<BoxCollider>().size = glm::vec3(2.0f);
    near.AddComponent<ShapeRenderer>().color = kRed;
    near.transform().SetPosition({0.0f, 2.0f, 10.0f});
    glm::vec3 close = Shot().UnitAt(kWidth / 2, kHeight / 2);
    // As big on the screen, a hundred times as far.
    near.transform().SetPosition({0.0f, 2.0f, 1000.0f});
    // A box of 2 m at 10 m and one of 200 m at 1000 m fill the same angle, and their front faces,
    // at 9 m and 900 m, do too. The middle pixel therefore hits the same spot on both, and the fog
    // makes the difference.
    near.transform().SetLocalScale(glm::vec3(100.0f));
    glm::vec3 far = Shot().UnitAt(kWidth / 2, kHeight / 2);
    EXPECT_LT(glm::length(far - OffscreenRenderer::kSkyColor), glm::length(close - OffscreenRenderer::kSkyColor) * 0.5f)
        << "fog takes the far box towards the sky";
    EXPECT_TRUE(Reddish(close));

    // Looking down at the ground: not one flat colour.
    camera->transform().SetPosition({0.0f, 30.0f, 0.0f});
    camera->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    RgbImage ground = Shot();
    // The range starts inverted, so the first sample sets both ends.
    float lo = 1.0f;
    float hi = 0.0f;
    for (int x = 0; x < kWidth; x += 3) {
        float g = ground.UnitAt(x, kHeight / 2).g;
        lo = std::min(lo, g);
        hi = std::max(hi, g);
        EXPECT_TRUE(Greenish(ground.UnitAt(x, kHeight / 2))) << x;
    }
    // The spread must exceed 0.04, about 10 of 255 levels, while each sample still counts as
    // green.
    EXPECT_GT(hi - lo, 0.04f);
}

TEST_F(OffscreenRendererTest, ASolidThingCastsTheSunsShadowOnTheGroundAwayFromTheSun)
{
    GameObject& box = world.CreateGameObject("Box");
    box.AddComponent<BoxCollider>().size = {2.0f, 6.0f, 2.0f};
    box.AddComponent<ShapeRenderer>().color = kRed;
    box.transform().SetPosition({0.0f, 3.0f, 0.0f});
    camera->transform().SetPosition({0.0f, 20.0f, 0.0f});
    camera->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    // The view is kept because the helper below needs the same matrices the picture was drawn
    // with.
    SceneView view = GatherScene(world, static_cast<float>(kWidth) / kHeight);
    RgbImage shot = renderer->Draw(view);
    // Projects a world point to its pixel: clip space, division by w, then -1..1 to the picture's
    // size. The y axis is turned over because rows count from the top, so a point in the middle of
    // the view lands on pixel (80, 45).
    auto at = [&](glm::vec3 p) {
        glm::vec4 clip = view.projection * view.view * glm::vec4(p, 1.0f);
        glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return shot.UnitAt(static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth),
                           static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight));
    };
    ASSERT_TRUE(Reddish(at({0.0f, 6.0f, 0.0f}))) << "the box seen from above";
    // The sun is high towards +x and -z: the box's shadow lies on the ground beside it towards -x and +z.
    glm::vec3 shaded = at({-2.0f, 0.0f, 1.0f});
    EXPECT_TRUE(Greenish(shaded)) << "the ground, darkened, not a hole in it";
    for (glm::vec3 open : {glm::vec3(2.0f, 0.0f, -1.0f), glm::vec3(2.0f, 0.0f, 1.0f), glm::vec3(-2.0f, 0.0f, -2.5f),
                           glm::vec3(-5.0f, 0.0f, 4.0f)}) {
        SCOPED_TRACE(testing::Message() << open.x << ", " << open.z);
        // Against open ground with a green of 0.5, the shaded spot would have to stay below 0.4.
        EXPECT_LT(shaded.g, at(open).g * 0.8f) << "darker than the open ground";
    }
}

TEST_F(OffscreenRendererTest, ASeeThroughWallTintsWhatIsBehindItWithoutHidingIt)
{
    GameObject& behind = world.CreateGameObject("Behind");
    behind.AddComponent<BoxCollider>().size = {2.0f, 2.0f, 2.0f};
    behind.AddComponent<ShapeRenderer>().color = {0.1f, 0.1f, 0.9f, 1.0f};
    behind.transform().SetPosition({0.0f, 2.0f, 20.0f});
    // The box is shot without the wall first, as the colour to compare with.
    glm::vec3 clear = Shot().UnitAt(kWidth / 2, kHeight / 2);

    GameObject& wall = world.CreateGameObject("Wall");
    ShapeRenderer& look = wall.AddComponent<ShapeRenderer>();
    look.shape = ShapeRenderer::Shape::Box;
    look.size = {40.0f, 40.0f, 0.2f};
    // Leaving light and fog aside, 30% of pure red over (0.1, 0.1, 0.9) gives (0.37, 0.07, 0.63),
    // so red minus blue rises from -0.8 to -0.26.
    look.color = {1.0f, 0.0f, 0.0f, 0.3f};
    wall.transform().SetPosition({0.0f, 2.0f, 10.0f});
    RgbImage shot = Shot();
    glm::vec3 through = shot.UnitAt(kWidth / 2, kHeight / 2);
    // The wall is large enough to cover the top rows too, so the sky there must be tinted as well.
    glm::vec3 sky = shot.UnitAt(kWidth / 2, 2);
    EXPECT_GT(through.r - through.b, clear.r - clear.b + 0.1f) << "tinted red";
    EXPECT_GT(sky.r - sky.b, OffscreenRenderer::kSkyColor.r - OffscreenRenderer::kSkyColor.b + 0.1f);
    EXPECT_GT(glm::length(through - sky), 0.1f) << "the box behind still shows through";
}

TEST_F(OffscreenRendererTest, PngHoldsThePicture)
{
    test::TempDir dir;
    RgbImage shot = Shot();
    std::filesystem::path file = dir.Path() / "shot.png";
    std::string why;
    ASSERT_TRUE(shot.WritePng(file, why)) << why;
    int w = 0, h = 0, n = 0;
    // The last argument asks for three channels whatever the file holds, which the index
    // arithmetic below depends on. The buffer belongs to the caller and is freed further down.
    unsigned char* read = stbi_load(file.c_str(), &w, &h, &n, 3);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    bool same = true;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned char* at =
                read + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
            // One flag gathers the 14400 comparisons, so a wrong picture gives a single failure
            // message.
            same = same && shot.At(x, y) == Rgb{at[0], at[1], at[2]};
        }
    }
    EXPECT_TRUE(same) << "the file holds the picture's pixels, rows from the top";
    stbi_image_free(read);
    // Writing into a folder that does not exist must fail and must not create the folder.
    EXPECT_FALSE(shot.WritePng(dir.Path() / "no-such-folder" / "shot.png", why));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "no-such-folder"));
}

} // namespace
} // namespace dz
