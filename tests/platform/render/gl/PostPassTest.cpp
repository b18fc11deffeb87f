/*
 * Draws an empty world, so the picture is plain sky, and checks how the image effect on the main
 * camera changes its middle pixel. One effect is reused throughout, and its settings carry over
 * from step to step.
 */
#include "platform/camera/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/effects/ImageEffect.hpp"
#include "platform/render/gl/OffscreenRenderer.hpp"
#include "support/gl/RendererFixture.hpp"

#include <gtest/gtest.h>

namespace dz {
namespace {

class PostPassTest : public test::RendererFixture<320, 180> {
  protected:
    RgbImage Shot() { return SceneAndUi(); }
};

TEST_F(PostPassTest, TheCameraEffectsBrightnessAndContrastChangeThePicture)
{
    GameObject& camera = world.CreateGameObject("Main Camera");
    camera.SetTag(Camera::kMainCameraTag);
    camera.AddComponent<Camera>();
    auto& effect = camera.AddComponent<ImageEffect>();
    effect.shader = PostPass::kBrightnessContrast;
    Step();
    effect.SetFloat("_Brightness", 1.0f);
    effect.SetFloat("_Contrast", 1.0f);
    glm::vec3 plain = Shot().UnitAt(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(plain.b, OffscreenRenderer::kSkyColor.b, 0.01f) << "ones leave the picture as it is";

    effect.SetFloat("_Brightness", 0.5f);
    // Brightness multiplies the colour, so 0.5 halves the blue.
    EXPECT_NEAR(Shot().UnitAt(kWidth / 2, kHeight / 2).b, OffscreenRenderer::kSkyColor.b * 0.5f, 0.01f);
    effect.SetFloat("_Brightness", 1.0f);
    effect.SetFloat("_Contrast", 0.0f);
    // Zero contrast pulls each channel to the middle value 0.5, whatever it was before.
    glm::vec3 flat = Shot().UnitAt(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(flat.r, 0.5f, 0.01f);
    EXPECT_NEAR(flat.b, 0.5f, 0.01f);

    // An effect this renderer has no shader for, or one switched off, leaves the picture alone.
    effect.shader = "Bloom";
    EXPECT_NEAR(Shot().UnitAt(kWidth / 2, kHeight / 2).b, plain.b, 0.01f);
    effect.shader = PostPass::kBrightnessContrast;
    effect.SetEnabled(false);
    EXPECT_NEAR(Shot().UnitAt(kWidth / 2, kHeight / 2).b, plain.b, 0.01f);
}

} // namespace
} // namespace dz
