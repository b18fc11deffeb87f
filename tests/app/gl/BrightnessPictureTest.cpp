/*
 * Renders the main menu and compares its mean luminance as loaded with that after the brightness
 * slider goes to 0.5 and then 1.5, stepping the world before each new shot.
 */
#include "content/BuildList.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/render/gl/OffscreenRenderer.hpp"
#include "platform/ui/Slider.hpp"
#include "shared/PrefKeys.hpp"
#include "support/gl/RendererFixture.hpp"

#include <gtest/gtest.h>
#include <string>

namespace dz {
namespace {

// The weights add up to 1, so an even grey of 0.5 gives 0.5.
float MeanLuminance(const RgbImage& p)
{
    double sum = 0.0;
    for (int y = 0; y < p.Height(); ++y) {
        for (int x = 0; x < p.Width(); ++x) {
            glm::vec3 c = p.UnitAt(x, y);
            sum += 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
        }
    }
    return static_cast<float>(sum / (p.Width() * p.Height()));
}

// The main menu's brightness setting as the player sees it: through the camera's post pass.
class BrightnessPictureTest : public test::RendererFixture<320, 180> {
  protected:
    RgbImage Shot() { return SceneAndUi(); }
};

TEST_F(BrightnessPictureTest, LoweringTheMenusBrightnessDarkensThePicture)
{
    // Set before the menu loads, so the rating prompt does not come up over the picture.
    world.Prefs().SetInt(keys::kRate, 1);
    content::RegisterScenes(world);
    world.Scenes().LoadScene(std::string(scenes::kMainMenu));
    Step(3);
    float before = MeanLuminance(Shot());
    ASSERT_GT(before, 0.02f);
    GameObject* slider = world.Find("BrightnessSlider", true);
    ASSERT_NE(slider, nullptr);
    slider->GetComponent<Slider>()->SetValue(0.5f);
    Step();
    float darker = MeanLuminance(Shot());
    // Relative to the first shot: from 0.10 it must fall below 0.08.
    EXPECT_LT(darker, before * 0.8f);
    slider->GetComponent<Slider>()->SetValue(1.5f);
    Step();
    EXPECT_GT(MeanLuminance(Shot()), before);
}

} // namespace
} // namespace dz
