#include "content/LevelParts.hpp"
#include "hud/UIController.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/render/gl/OffscreenRenderer.hpp"
#include "support/gl/RendererFixture.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace dz {
namespace {

// 640 x 360 pixels: half a canvas unit a pixel on the 720-unit reference screen.

bool Near(glm::vec3 a, glm::vec3 b, float within = 0.06f)
{
    return glm::length(a - b) < within;
}

// The match HUD as the levels build it, over a player.
class HudPictureTest : public test::RendererFixture<640, 360> {
  protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        if (!renderer) {
            return;
        }
        content::PlayerParts parts = content::BuildPlayer(world, {0, 0, 0});
        player = parts.player;
        hud = content::BuildHud(world, parts);
        Step(2);
    }

    // The health bar is 300 by 22 units, 100 in from the left and 24 from the top: pixels 50..200 by 12..23.
    static bool Health(const RgbImage& p, int x) { return Near(p.UnitAt(x, 17), {0.25f, 0.85f, 0.35f}, 0.1f); }
    static bool Reddened(const RgbImage& p, int x, int y)
    {
        glm::vec3 c = p.UnitAt(x, y);
        glm::vec3 sky = OffscreenRenderer::kSkyColor;
        return c.r > sky.r + 0.1f && c.b < sky.b - 0.2f;
    }

    FirstPersonPlayer* player = nullptr;
    content::HudParts hud;
};

TEST_F(HudPictureTest, TheHealthBarShowsInItsColourAndShrinksWhenThePlayerIsHurt)
{
    RgbImage well = Shot();
    EXPECT_TRUE(Health(well, 52));
    EXPECT_TRUE(Health(well, 196));
    EXPECT_FALSE(Health(well, 204));
    EXPECT_GT(Ink(well, 10, 8, 48, 28), 5) << "named on its left";

    player->ApplyDamage(50.0f);
    Step(2);
    RgbImage hurt = Shot();
    EXPECT_TRUE(Health(hurt, 52));
    EXPECT_TRUE(Health(hurt, 120));
    EXPECT_FALSE(Health(hurt, 130));
    EXPECT_FALSE(Health(hurt, 196));
    // What was lost stays as a dark track, so the bar still reads as a bar.
    glm::vec3 track = hurt.UnitAt(190, 17);
    EXPECT_LT(track.b, 0.5f) << "darker than the sky it lies on";
}

// A hit reddens the screen's edge for a moment and then leaves it as it was; the middle, where the player aims,
// stays clear throughout.
TEST_F(HudPictureTest, AHitFlashesTheEdgeOfTheScreenRedForAMoment)
{
    // Below the bars and beside the buttons: the left edge half way down.
    RgbImage calm = Shot();
    EXPECT_FALSE(Reddened(calm, 2, 180));
    player->ApplyDamage(10.0f);
    Step(1);
    RgbImage hit = Shot();
    EXPECT_TRUE(Reddened(hit, 2, 180));
    EXPECT_FALSE(Reddened(hit, 320, 150));
    Advance(1.0);
    EXPECT_FALSE(Reddened(Shot(), 2, 180)) << "gone within a second";

    // Healing is no hit; nor is the first look at a player already hurt.
    player->Heal(20.0f);
    Step(1);
    EXPECT_FALSE(Reddened(Shot(), 2, 180));
}

TEST_F(HudPictureTest, ThePauseViewHidesTheHud)
{
    ASSERT_TRUE(Health(Shot(), 80));
    hud.uiController->openPauseMenu();
    Step(2);
    UiView ui = Ui();
    RgbImage paused = renderer->Draw(SceneView{}, &ui);
    EXPECT_FALSE(Health(paused, 80));
    bool resume = false;
    for (const UiTarget& t : ui.targets) {
        resume = resume || (t.object && t.object->Name() == "Resume");
        EXPECT_NE(t.object->Name(), "FireButton");
    }
    EXPECT_TRUE(resume);
    hud.uiController->closePauseMenu();
    Step(2);
    EXPECT_TRUE(Health(Shot(), 80));
}

} // namespace
} // namespace dz
