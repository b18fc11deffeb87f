/*
 * Runs three kinds of fade on simulated time. FadeInOut smooths a CanvasGroup's alpha towards a
 * target and sets whether the group blocks input, ScreenFader dips an Image to opaque and back,
 * and Fader holds a scene load back behind an animation. Tests start a fade, step frames and
 * compare the alpha or the active scene with the time passed. A component gets a Step before its
 * fade is asked for, except where the test is about one that starts switched off.
 */
#include "platform/anim/Animator.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "shared/FadeInOut.hpp"
#include "shared/Fader.hpp"
#include "shared/ScreenFader.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>

namespace dz {
namespace {

class FadeTest : public test::WorldFixture {
  protected:
    // Alpha is set before the component is added, so the fade finds its start value in place. The
    // Step gives it a first frame; Alpha() then reads through fade.canvasGroup, which this helper
    // does not assign itself.
    FadeInOut& MakeCover(float startAlpha)
    {
        GameObject& o = world.CreateGameObject("Fader");
        auto& group = o.AddComponent<CanvasGroup>();
        group.SetAlpha(startAlpha);
        auto& fade = o.AddComponent<FadeInOut>();
        Step();
        return fade;
    }
    float Alpha(FadeInOut& f) { return f.canvasGroup->Alpha(); }
};

TEST_F(FadeTest, ReversingMidFadeCarriesTheVelocityOver)
{
    FadeInOut& fade = MakeCover(0.0f);
    fade.SetAlpha(1.0f, 0.2f);
    // Half of the 0.2 smoothing time, so the cover is still well short of its target when the
    // direction changes.
    Advance(0.1);
    float before = Alpha(fade);
    ASSERT_GT(fade.currentVelocity, 0.0f);
    ASSERT_LT(before, 0.99f);
    fade.SetAlpha(0.0f, 0.2f);
    EXPECT_TRUE(fade.isFading);
    EXPECT_GT(fade.currentVelocity, 0.0f) << "only the target changes";
    Step();
    EXPECT_GT(Alpha(fade), before) << "still rising for a moment";
    Advance(1.5);
    EXPECT_FALSE(fade.isFading);
    // Exact equality is meant: a finished fade lands on its target and does not just stop near it.
    EXPECT_EQ(Alpha(fade), 0.0f);
    EXPECT_FALSE(fade.canvasGroup->blocksRaycasts);
    fade.SetAlpha(1.0f, 0.2f);
    Advance(1.5);
    EXPECT_EQ(Alpha(fade), 1.0f);
    // Blocking follows the end reached: off at 0, on at 1.
    EXPECT_TRUE(fade.canvasGroup->blocksRaycasts);
}

TEST_F(FadeTest, APartWayTargetLeavesInputBlockingAsItWas)
{
    // Both start values are tried, since with one alone a fade that always wrote that value would
    // pass.
    for (bool blocking : {true, false}) {
        SCOPED_TRACE(blocking);
        FadeInOut& fade = MakeCover(1.0f);
        fade.canvasGroup->blocksRaycasts = blocking;
        fade.SetAlpha(0.5f, 0.2f);
        Advance(2.0);
        EXPECT_FALSE(fade.isFading);
        EXPECT_EQ(Alpha(fade), 0.5f);
        EXPECT_EQ(fade.canvasGroup->blocksRaycasts, blocking);
        world.Destroy(fade.gameObject());
        Step();
    }
}

TEST_F(FadeTest, UseStartAppliesTheTargetAtOnceAndStopsBlocking)
{
    GameObject& o = world.CreateGameObject("Fader");
    auto& group = o.AddComponent<CanvasGroup>();
    auto& fade = o.AddComponent<FadeInOut>();
    fade.useStart = true;
    fade.targetAlpha = 1.0f;
    group.SetAlpha(0.0f);
    Step();
    EXPECT_EQ(group.Alpha(), 1.0f);
    // Unlike a fade that runs to 1, which ends with blocking on, the start value leaves the opaque
    // cover open to input.
    EXPECT_FALSE(group.blocksRaycasts);
}

TEST_F(FadeTest, ScreenFaderDipsToOpaqueInAboutASecondAndBackInAnother)
{
    GameObject& o = world.CreateGameObject("ScreenFader");
    auto& image = o.AddComponent<Image>();
    auto& fader = o.AddComponent<ScreenFader>();
    fader.fadeColor = {0.2f, 0.3f, 0.4f, 0.0f};
    o.SetActive(false);
    Step();
    ASSERT_EQ(ScreenFader::Instance(world), &fader);
    o.SetActive(true);
    Step();
    fader.Fade();
    EXPECT_LE(image.color.a, frameSeconds + 1e-4f) << "the first step runs at once";
    // Records the highest alpha seen at the end of a frame, and when it was seen.
    double maxAt = 0;
    float max = 0;
    while (Now() < 3.0) {
        Step();
        if (image.color.a > max) {
            max = image.color.a;
            maxAt = Now();
        }
    }
    // Full opacity is set and left in the same frame when there is no delay, so frames end just below it.
    EXPECT_NEAR(max, 1.0f, 0.02f);
    // One second of rising, plus the two frames stepped before Fade was called.
    EXPECT_NEAR(maxAt, 1.0 + 2 * frameSeconds, 0.05);
    EXPECT_LT(image.color.a, frameSeconds + 1e-4f) << "the last step stays, at most one frame above clear";
    // The red comes from fadeColor, while the image's alpha is driven by the dip.
    EXPECT_EQ(image.color.r, 0.2f);
    EXPECT_TRUE(o.ActiveSelf());
}

TEST_F(FadeTest, TheSmoothingTimeSetsHowLongAFadeTakes)
{
    // A critically damped approach is within 0.01 of its target after about 3.3 smoothing times.
    for (float smoothing : {0.1f, 0.2f, 0.5f, 1.0f}) {
        SCOPED_TRACE(smoothing);
        FadeInOut& fade = MakeCover(0.0f);
        fade.SetAlpha(1.0f, smoothing);
        double start = Now();
        ASSERT_TRUE(AdvanceUntil([&] { return !fade.isFading; }, 10.0));
        double took = Now() - start;
        // With x = 2t / smoothing, the part still to go is (1 + x) * e^-x, which falls to 0.01
        // near x = 6.64, or t = 3.32 smoothing times. For a smoothing of 0.5 that is about 1.66 s,
        // between the bounds of 1.5 and 1.8 s; two frames are added because time moves in whole
        // frames.
        EXPECT_GT(took, 3.0 * smoothing);
        EXPECT_LT(took, 3.6 * smoothing + 2 * frameSeconds);
        world.Destroy(fade.gameObject());
        Step();
    }
}

TEST_F(FadeTest, ScreenFaderHoldsFullOpacityForItsDelay)
{
    GameObject& o = world.CreateGameObject("ScreenFader");
    auto& image = o.AddComponent<Image>();
    auto& fader = o.AddComponent<ScreenFader>();
    fader.fadeDelay = 0.75f;
    Step();
    fader.Fade();
    double opaqueFrom = -1.0;
    double opaqueUntil = -1.0;
    while (Now() < 4.0) {
        Step();
        // At one unit of alpha per second, the stretches between 0.98 and 1 add up to about 0.04 s
        // around the delay, which stays inside the tolerance of 0.05.
        if (image.color.a >= 0.98f) {
            opaqueUntil = Now();
            if (opaqueFrom < 0.0) {
                opaqueFrom = Now();
            }
        }
    }
    ASSERT_GT(opaqueFrom, 0.0);
    EXPECT_NEAR(opaqueFrom, 1.0, 0.05);
    EXPECT_NEAR(opaqueUntil - opaqueFrom, 0.75, 0.05);
    EXPECT_LT(image.color.a, frameSeconds + 1e-4f) << "and then clear again";
}

// The level's dip starts switched off, so its fader has never woken when the skydiver asks for the dip.
TEST_F(FadeTest, AScreenFaderThatStartedSwitchedOffStillDips)
{
    GameObject& o = world.CreateGameObject("ScreenFader");
    auto& image = o.AddComponent<Image>();
    auto& fader = o.AddComponent<ScreenFader>();
    fader.fadeDelay = 0.5f;
    o.SetActive(false);
    Step();
    ASSERT_EQ(ScreenFader::Instance(world), &fader);
    fader.Fade();
    EXPECT_TRUE(o.ActiveSelf());
    // The rise ends at 1.0 s and the delay at 1.5 s, so 1.2 s falls inside the hold. Another 1.5 s
    // leads to 2.7 s, past the end of the fall at 2.5 s.
    Advance(1.2);
    EXPECT_NEAR(image.color.a, 1.0f, 0.02f) << "held near opaque during the delay";
    Advance(1.5);
    EXPECT_LT(image.color.a, frameSeconds + 1e-4f);
}

TEST_F(FadeTest, FadeIntoLevelTwiceWithinASecondLoadsTheSecondScene)
{
    world.Scenes().AddScene("Menu", [](World& w) {
        GameObject& o = w.CreateGameObject("Fader");
        o.AddComponent<Animator>().AddState("Fader In");
        o.AddComponent<Fader>();
    });
    world.Scenes().AddScene("First", [](World& w) { w.CreateGameObject("FirstRoot"); });
    world.Scenes().AddScene("Second", [](World& w) { w.CreateGameObject("SecondRoot"); });
    world.Scenes().LoadScene("Menu");
    Step();
    auto* fader = world.FindObjectOfType<Fader>();
    ASSERT_NE(fader, nullptr);
    fader->FadeIntoLevel("First");
    Advance(0.5);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Menu") << "held back";
    fader->FadeIntoLevel("Second");
    // Now 1.05 s after the first call but only 0.55 s after the second: the wait begun by the
    // first call ends here, and it loads the name given last.
    Advance(0.55);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Second");
    // Both calls play the animation, though a single scene is loaded.
    EXPECT_EQ(Events("anim").size(), 2u);
}

} // namespace
} // namespace dz
