/*
 * Draws the battle royale level and single enemies offscreen and judges them by UI elements and
 * pixel colours. MatchPictureTest loads the level, waits out its fade and lets Land switch on the
 * player and the HUD; Ui then turns the world into a UiView, which a test reads directly or draws
 * over an empty SceneView. EnemyPictureTest loads no level: Look sets a template at the origin
 * before a new camera, and the tests read its shape off the pixels that stand out from the sky.
 */
#include "shared/PrefKeys.hpp"
#include "content/BuildList.hpp"
#include "content/LevelParts.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/gl/OffscreenRenderer.hpp"
#include "render/RendererFixture.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <string>

namespace dz {
namespace {

bool Near(glm::vec3 a, glm::vec3 b, float within)
{
    // Straight-line distance over the three channels, so an equal error e in each counts as about
    // 1.73 e: within 0.25 of white allows a grey down to about 0.86.
    return glm::length(a - b) < within;
}

// The battle royale level as the game builds it, with the first-person set switched on as the landing does.
class MatchPictureTest : public test::RendererFixture<640, 360> {
  protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        // Without a renderer there is nothing to draw with, so the level is not built.
        if (!renderer) {
            return;
        }
        content::RegisterScenes(world);
        world.Scenes().LoadScene(std::string(scenes::kBattleRoyale));
        // Past the level's fade in from black.
        Advance(4.0);
    }

    void Land()
    {
        for (const char* name : {"Player", "HUD"}) {
            // The true makes Find return objects that are switched off too, which is the state
            // these two may be in before the landing.
            GameObject* o = world.Find(name, true);
            ASSERT_NE(o, nullptr) << name;
            o->SetActive(true);
        }
        Step(2);
    }

    UiView Ui() { return BuildUi(world, kWidth, kHeight, renderer->Font()); }
};

TEST_F(MatchPictureTest, EveryButtonOfTheMatchShowsAPlayersWordsNotItsName)
{
    Land();
    UiView ui = Ui();
    const struct {
        const char* name;
        const char* words;
    } cases[] = {{"FireButton", "Fire"}, {"ReloadButton", "Reload"}, {"openPauseMenu", "Pause"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = world.Find(c.name);
        ASSERT_NE(o, nullptr);
        const UiElement* e = ui.ElementOf(*o);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->text, c.words);
    }
    // The table above names three buttons; this pass covers the other buttons of the view as well,
    // by the weaker rule that the text differs from the object's name.
    for (const UiElement& e : ui.elements) {
        if (e.kind == "button") {
            EXPECT_NE(e.text, e.name) << "a button shows its object's name";
        }
    }
}

// The words are drawn, not only listed: the button's label lights pixels inside its rect, and only there.
TEST_F(MatchPictureTest, AButtonsLabelIsDrawnInsideItsRect)
{
    Land();
    UiView ui = Ui();
    const UiElement* fire = ui.ElementOf(*world.Find("FireButton"));
    ASSERT_NE(fire, nullptr);
    Picture p = renderer->Draw(SceneView{}, &ui);
    int bright = 0;
    for (int y = static_cast<int>(fire->min.y); y < static_cast<int>(fire->max.y); ++y) {
        for (int x = static_cast<int>(fire->min.x); x < static_cast<int>(fire->max.x); ++x) {
            // Blue is not looked at, so a yellowish label counts as bright as well as a white one.
            bright += p.At(x, y).r > 0.8f && p.At(x, y).g > 0.8f ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 20);
}

TEST_F(MatchPictureTest, TheCrosshairMarksTheMiddleOfTheMatchAndHidesWithTheHud)
{
    Land();
    // Drawn over an empty scene, so the mark's white shows against the sky alone.
    auto whiteBeside = [&](const Picture& p) {
        int white = 0;
        // Walks outward from the centre (320, 180) of the 640 x 360 picture in four directions at
        // distances 4 to 11, which makes 8 x 4 = 32 samples.
        for (int d = 4; d < 12; ++d) {
            for (glm::ivec2 at : {glm::ivec2(320 + d, 180), glm::ivec2(320 - d, 180), glm::ivec2(320, 180 + d),
                                  glm::ivec2(320, 180 - d)}) {
                white += Near(p.At(at.x, at.y), glm::vec3(1.0f), 0.25f) ? 1 : 0;
            }
        }
        return white;
    };
    UiView ui = Ui();
    Picture match = renderer->Draw(SceneView{}, &ui);
    // More than 16 of the 32 samples must be white, so two arms alone, 8 samples each, would not
    // pass.
    EXPECT_GT(whiteBeside(match), 16);
    // The middle itself is left open, so the mark does not hide what it aims at.
    EXPECT_FALSE(Near(match.At(320, 180), glm::vec3(1.0f), 0.25f));

    world.Find("HUD")->SetActive(false);
    Step();
    UiView hidden = Ui();
    // The same samples must all lose their white, which also shows that the count above came from
    // the HUD and not from the background.
    EXPECT_EQ(whiteBeside(renderer->Draw(SceneView{}, &hidden)), 0);
}

TEST_F(MatchPictureTest, TheCountersSayWhatTheyCount)
{
    Land();
    UiView ui = Ui();
    const UiElement* kills = ui.ElementOf(*world.Find("KilledEnemyText"));
    ASSERT_NE(kills, nullptr);
    // rfind with start position 0 can match at the very beginning or not at all, so this is a
    // starts-with test; the number after the space is left open.
    EXPECT_EQ(kills->text.rfind("Kills ", 0), 0u) << kills->text;
}

// A soldier and a dog on their own, before a camera of the test's.
class EnemyPictureTest : public test::RendererFixture<640, 360> {
  protected:
    // The yaw has to turn the camera from its position towards the origin: from z = -5 a yaw of 0
    // looks along +z, from x = -6 a yaw of 90 looks along +x.
    Picture Look(GameObject& enemy, glm::vec3 from, float yaw)
    {
        enemy.transform().SetPosition({0, 0, 0});
        GameObject& eye = world.CreateGameObject("Eye");
        eye.SetTag("MainCamera");
        eye.AddComponent<Camera>().fieldOfView = 30.0f;
        eye.transform().SetPosition(from);
        eye.transform().SetEulerAngles({0, yaw, 0});
        Step();
        return renderer->Draw(GatherScene(world, static_cast<float>(kWidth) / kHeight));
    }

    static bool Sky(glm::vec3 c) { return Near(c, OffscreenRenderer::kSkyColor, 0.05f); }
};

TEST_F(EnemyPictureTest, ASoldiersHeadIsAboveItsBodyAndItsLegsBelow)
{
    Picture p = Look(content::SoldierTemplate(world), {0, 1.0f, -5.0f}, 0.0f);
    // Told apart by the order of the channels: skin falls from red to blue, while olive has green
    // on top and stays dark. For example (0.8, 0.6, 0.5) is skin and (0.3, 0.35, 0.2) is olive.
    auto skin = [](glm::vec3 c) { return c.r > 0.3f && c.r > c.g && c.g > c.b; };
    auto olive = [](glm::vec3 c) { return c.g > c.r && c.g > c.b + 0.04f && c.g < 0.45f; };
    // Down the middle column: helmet, face, body; the legs stand apart, left and right of it.
    int face = -1;
    int body = -1;
    // Rows count from the top. The first skin row is the face, and olive is accepted only after
    // it, so an olive helmet above the face is not taken for the body.
    for (int y = 0; y < kHeight; ++y) {
        glm::vec3 c = p.At(kWidth / 2, y);
        if (face < 0 && skin(c)) {
            face = y;
        } else if (face >= 0 && body < 0 && olive(c)) {
            body = y;
        }
    }
    ASSERT_GE(face, 0) << "no head drawn";
    ASSERT_GE(body, 0) << "no body below the head";
    EXPECT_LT(face, body);
    int bottom = 0;
    for (int y = 0; y < kHeight; ++y) {
        // Keeps the last row that is not sky, 15 pixels left of the middle, where a leg should be;
        // the sky below the foot leaves the value alone.
        bottom = Sky(p.At(kWidth / 2 - 15, y)) ? bottom : y;
    }
    EXPECT_GT(bottom, body + 40) << "nothing under the body to stand on";
    // Two rows above the foot's lowest row the middle column must show sky, which is the gap
    // between the legs.
    EXPECT_TRUE(Sky(p.At(kWidth / 2, bottom - 2))) << "the legs are one block";
}

TEST_F(EnemyPictureTest, ADogSeenFromTheSideIsLongerThanItIsTall)
{
    Picture p = Look(content::DogTemplate(world), {-6.0f, 0.8f, 0.0f}, 90.0f);
    // The bounds start inside out, lo at the far corner and hi at -1, so the first enemy pixel
    // sets both. If none is found hi stays below lo, which the assertion after the loop catches.
    glm::ivec2 lo(kWidth, kHeight);
    glm::ivec2 hi(-1);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!Sky(p.At(x, y))) {
                lo = glm::min(lo, glm::ivec2(x, y));
                hi = glm::max(hi, glm::ivec2(x, y));
            }
        }
    }
    ASSERT_GE(hi.x, lo.x) << "no dog drawn";
    // Integer arithmetic: a dog 60 rows tall needs a width above 60 * 4 / 3 = 80 columns.
    EXPECT_GT(hi.x - lo.x, (hi.y - lo.y) * 4 / 3);
}

} // namespace
} // namespace dz
