/*
 * Checks that an image effect renders once a frame through a material while enabled, gives the
 * material up when disabled, and switches itself off on its first frame if it cannot run.
 */
#include "platform/effects/ImageEffect.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>

namespace dz {
namespace {

// Pushes its two fields into the material every frame, as a brightness effect does.
class Tint : public ImageEffect {
  public:
    float strength = 1.0f;
    bool supported = true;
    // The flag can only take support away; when it is true the base class still decides.
    bool IsSupported() const override { return supported && ImageEffect::IsSupported(); }

  protected:
    void OnRenderImage() override { SetFloat("_Strength", strength); }
};

class ImageEffectTest : public test::WorldFixture {
  protected:
    // The base fixture is built first, so its world is ready when the reference is bound.
    ImageEffectTest() : effect(world.CreateGameObject("Main Camera").AddComponent<Tint>()) { effect.shader = "Tint"; }
    Tint& effect;
};

TEST_F(ImageEffectTest, RendersEachFrameThroughItsMaterialAndDropsItWhenDisabled)
{
    effect.strength = 0.4f;
    Step(3);
    EXPECT_EQ(effect.RenderedFrames(), 3u);
    EXPECT_FLOAT_EQ(effect.GetFloat("_Strength"), 0.4f);

    effect.SetEnabled(false);
    EXPECT_FALSE(effect.HasMaterial());
    // The value went with the material: it reads 0 although strength is still 0.4.
    EXPECT_FLOAT_EQ(effect.GetFloat("_Strength"), 0.0f);
    Step();
    EXPECT_EQ(effect.RenderedFrames(), 3u);
}

TEST_F(ImageEffectTest, DisablesItselfOnItsFirstFrameWhereItsShaderCannotRun)
{
    struct Case {
        const char* shader;
        bool supported;
    };
    const Case cases[] = {{"Tint", false}, {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader);
        Tint& e = world.CreateGameObject("Camera").AddComponent<Tint>();
        e.shader = c.shader;
        e.supported = c.supported;
        EXPECT_TRUE(e.Enabled());
        Step();
        EXPECT_FALSE(e.Enabled());
        EXPECT_EQ(e.RenderedFrames(), 0u);
    }
    // Both cameras share a name, so their two messages are identical and are counted together.
    EXPECT_EQ(GetLog().Count("Image effect on Camera is not supported; disabled"), 2u);
}

} // namespace
} // namespace dz
