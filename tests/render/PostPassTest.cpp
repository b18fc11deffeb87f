/*
 * Measures what brightness and contrast do to the finished picture. One test sets them on an
 * ImageEffect whose camera sees bare sky, so the expected colour can be computed from the sky
 * colour. The other moves the main menu's brightness slider and compares the mean luminance before
 * and after.
 */
#include "shared/PrefKeys.hpp"
#include "content/BuildList.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/effects/ImageEffect.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/render/gl/OffscreenRenderer.hpp"
#include "platform/ui/Slider.hpp"
#include "render/RendererFixture.hpp"

#include <gtest/gtest.h>
#include <string>

namespace dz {
namespace {


float MeanLuminance(const RgbImage& p)
{
    double sum = 0.0;
    for (int y = 0; y < p.Height(); ++y) {
        for (int x = 0; x < p.Width(); ++x) {
            glm::vec3 c = p.UnitAt(x, y);
            // The weights add up to 1, so a white picture gives 1 and a black one 0; green counts
            // about ten times as much as blue.
            sum += 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
        }
    }
    return static_cast<float>(sum / (p.Width() * p.Height()));
}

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
    // Brightness is a factor: with contrast still at 1, half the brightness gives half the sky's
    // blue.
    EXPECT_NEAR(Shot().UnitAt(kWidth / 2, kHeight / 2).b, OffscreenRenderer::kSkyColor.b * 0.5f, 0.01f);
    effect.SetFloat("_Brightness", 1.0f);
    effect.SetFloat("_Contrast", 0.0f);
    // Contrast scales the distance from middle grey, so at 0 the channels meet at 0.5 whatever the
    // sky's colour was.
    glm::vec3 flat = Shot().UnitAt(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(flat.r, 0.5f, 0.01f);
    EXPECT_NEAR(flat.b, 0.5f, 0.01f);

    // An effect this renderer has no shader for, or one switched off, leaves the picture alone.
    effect.shader = "Bloom";
    // Contrast is still 0 here, so the sky's own blue can come back only if the pass is not
    // applied at all.
    EXPECT_NEAR(Shot().UnitAt(kWidth / 2, kHeight / 2).b, plain.b, 0.01f);
    effect.shader = PostPass::kBrightnessContrast;
    effect.SetEnabled(false);
    EXPECT_NEAR(Shot().UnitAt(kWidth / 2, kHeight / 2).b, plain.b, 0.01f);
}

TEST_F(PostPassTest, LoweringTheMenusBrightnessDarkensThePicture)
{
    world.Prefs().SetInt(keys::kRate, 1);
    content::RegisterScenes(world);
    world.Scenes().LoadScene(std::string(scenes::kMainMenu));
    Step(3);
    float before = MeanLuminance(Shot());
    // Rules out a nearly black menu, for which a ratio would say little.
    ASSERT_GT(before, 0.02f);
    GameObject* slider = world.Find("BrightnessSlider", true);
    ASSERT_NE(slider, nullptr);
    slider->GetComponent<Slider>()->SetValue(0.5f);
    Step();
    float darker = MeanLuminance(Shot());
    EXPECT_LT(darker, before * 0.8f);
    slider->GetComponent<Slider>()->SetValue(1.5f);
    Step();
    // Compared with the first shot and not with the darkened one, so the slider must brighten
    // beyond the start and not merely undo the dimming.
    EXPECT_GT(MeanLuminance(Shot()), before);
}

} // namespace
} // namespace dz
