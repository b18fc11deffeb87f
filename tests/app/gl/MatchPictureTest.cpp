#include "content/BuildList.hpp"
#include "content/LevelParts.hpp"
#include "content/Progression.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/gl/OffscreenRenderer.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progression/AchievementsManager.hpp"
#include "progression/UnlockMessage.hpp"
#include "shared/PrefKeys.hpp"
#include "support/gl/RendererFixture.hpp"

#include <algorithm>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz {
namespace {

bool Near(glm::vec3 a, glm::vec3 b, float within)
{
    return glm::length(a - b) < within;
}

// The battle royale level as the game builds it, with the first-person set switched on as the landing does.
class MatchPictureTest : public test::RendererFixture<640, 360> {
  protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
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
    RgbImage p = renderer->Draw(SceneView{}, &ui);
    int bright = 0;
    for (int y = static_cast<int>(fire->min.y); y < static_cast<int>(fire->max.y); ++y) {
        for (int x = static_cast<int>(fire->min.x); x < static_cast<int>(fire->max.x); ++x) {
            bright += p.UnitAt(x, y).r > 0.8f && p.UnitAt(x, y).g > 0.8f ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 20);
}

TEST_F(MatchPictureTest, TheCrosshairMarksTheMiddleOfTheMatchAndHidesWithTheHud)
{
    Land();
    // Drawn over an empty scene, so the mark's white shows against the sky alone.
    auto whiteBeside = [&](const RgbImage& p) {
        int white = 0;
        for (int d = 4; d < 12; ++d) {
            for (glm::ivec2 at : {glm::ivec2(320 + d, 180), glm::ivec2(320 - d, 180), glm::ivec2(320, 180 + d),
                                  glm::ivec2(320, 180 - d)}) {
                white += Near(p.UnitAt(at.x, at.y), glm::vec3(1.0f), 0.25f) ? 1 : 0;
            }
        }
        return white;
    };
    UiView ui = Ui();
    RgbImage match = renderer->Draw(SceneView{}, &ui);
    EXPECT_GT(whiteBeside(match), 16);
    // The middle itself is left open, so the mark does not hide what it aims at.
    EXPECT_FALSE(Near(match.UnitAt(320, 180), glm::vec3(1.0f), 0.25f));

    world.Find("HUD")->SetActive(false);
    Step();
    UiView hidden = Ui();
    EXPECT_EQ(whiteBeside(renderer->Draw(SceneView{}, &hidden)), 0);
}

TEST_F(MatchPictureTest, TheCountersSayWhatTheyCount)
{
    Land();
    UiView ui = Ui();
    const UiElement* kills = ui.ElementOf(*world.Find("KilledEnemyText"));
    ASSERT_NE(kills, nullptr);
    EXPECT_EQ(kills->text.rfind("Kills ", 0), 0u) << kills->text;
}

// The ammunition block, the weapon box and the buttons below them each keep a place of their own, so no words are
// drawn over another element.
TEST_F(MatchPictureTest, TheAmmunitionBlockAndTheButtonsDoNotOverlap)
{
    Land();
    world.Find("PickUpButton", true)->SetActive(true);
    Step();
    UiView ui = Ui();
    const char* names[] = {"GunImage",    "RemainingBulletText", "TotalBulletText", "RemainingGrenadesText",
                           "BulletsText", "FireButton",          "ReloadButton",    "PickUpButton"};
    std::vector<const UiElement*> block;
    for (const char* name : names) {
        GameObject* o = world.Find(name);
        ASSERT_NE(o, nullptr) << name;
        const UiElement* e = ui.ElementOf(*o);
        ASSERT_NE(e, nullptr) << name;
        block.push_back(e);
    }
    for (std::size_t i = 0; i < block.size(); ++i) {
        for (std::size_t j = i + 1; j < block.size(); ++j) {
            const UiElement& a = *block[i];
            const UiElement& b = *block[j];
            bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
    }
}

// The unlock notice shows its badge on the left and its words beside it, none drawn over another.
TEST_F(MatchPictureTest, TheUnlockNoticesWordsAreBesideItsBadge)
{
    Land();
    AchievementsManager* manager = world.FindObjectOfType<AchievementsManager>();
    if (manager == nullptr) {
        manager = &content::BuildAchievementsManager(world);
        Step();
    }
    for (int kill = 0; kill < 5; ++kill) {
        manager->UpdateAchievements(AchievementType::EnemyKill, 1);
    }
    // Slid in and settled.
    Advance(1.0);
    auto* notice = world.FindObjectOfType<UnlockMessage>();
    ASSERT_NE(notice, nullptr);
    UiView ui = Ui();
    const UiElement* icon = ui.ElementOf(notice->icon->gameObject());
    const UiElement* title = ui.ElementOf(notice->title->gameObject());
    const UiElement* type = ui.ElementOf(notice->messageType->gameObject());
    ASSERT_TRUE(icon != nullptr && title != nullptr && type != nullptr);
    EXPECT_LE(icon->max.x, title->min.x) << "the title right of the badge";
    EXPECT_LE(icon->max.x, type->min.x);
    EXPECT_LE(title->max.y, type->min.y) << "the title over the kind of notice";
    EXPECT_FALSE(title->text.empty());
    // The badge's own pixels are not covered by letters: the words light pixels only right of it.
    RgbImage p = renderer->Draw(SceneView{}, &ui);
    int letters = 0;
    for (int y = static_cast<int>(title->min.y); y < static_cast<int>(title->max.y); ++y) {
        for (int x = static_cast<int>(title->min.x); x < static_cast<int>(title->max.x); ++x) {
            letters += Near(p.UnitAt(x, y), glm::vec3(1.0f), 0.3f) ? 1 : 0;
        }
    }
    EXPECT_GT(letters, 10);
}

// A soldier and a dog on their own, before a camera of the test's.
class EnemyPictureTest : public test::RendererFixture<640, 360> {
  protected:
    RgbImage Look(GameObject& enemy, glm::vec3 from, float yaw)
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
    RgbImage p = Look(content::SoldierTemplate(world), {0, 1.0f, -5.0f}, 0.0f);
    auto skin = [](glm::vec3 c) { return c.r > 0.3f && c.r > c.g && c.g > c.b; };
    auto olive = [](glm::vec3 c) { return c.g > c.r && c.g > c.b + 0.04f && c.g < 0.45f; };
    // Down the middle column: helmet, face, body; the legs stand apart, left and right of it.
    int face = -1;
    int body = -1;
    for (int y = 0; y < kHeight; ++y) {
        glm::vec3 c = p.UnitAt(kWidth / 2, y);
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
        bottom = Sky(p.UnitAt(kWidth / 2 - 15, y)) ? bottom : y;
    }
    EXPECT_GT(bottom, body + 40) << "nothing under the body to stand on";
    EXPECT_TRUE(Sky(p.UnitAt(kWidth / 2, bottom - 2))) << "the legs are one block";
}

TEST_F(EnemyPictureTest, ADogSeenFromTheSideIsLongerThanItIsTall)
{
    RgbImage p = Look(content::DogTemplate(world), {-6.0f, 0.8f, 0.0f}, 90.0f);
    glm::ivec2 lo(kWidth, kHeight);
    glm::ivec2 hi(-1);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!Sky(p.UnitAt(x, y))) {
                lo = glm::min(lo, glm::ivec2(x, y));
                hi = glm::max(hi, glm::ivec2(x, y));
            }
        }
    }
    ASSERT_GE(hi.x, lo.x) << "no dog drawn";
    EXPECT_GT(hi.x - lo.x, (hi.y - lo.y) * 4 / 3);
}

// The level's ground and buildings as the game builds them, before a camera of the test's.
class BuildingPictureTest : public test::RendererFixture<640, 360> {
  protected:
    static float Luma(glm::vec3 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
};

// Building1 stands at (-60, 5, -40), 16 wide, 10 high and 12 deep; its face towards -z has no door.
TEST_F(BuildingPictureTest, AWallSeenFromTheFrontShowsRowsOfDarkWindowsInsideItsOutline)
{
    if (!renderer) {
        return;
    }
    content::BuildGround(world);
    GameObject& eye = world.CreateGameObject("Eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>().fieldOfView = 30.0f;
    eye.transform().SetPosition({-60, 5, -76});
    eye.transform().SetEulerAngles({0, 0, 0});
    Step();
    SceneView view = GatherScene(world, static_cast<float>(kWidth) / kHeight);
    RgbImage p = renderer->Draw(view);

    // The face's outline on the screen, from its corners.
    glm::vec2 lo(kWidth, kHeight);
    glm::vec2 hi(0.0f);
    for (glm::vec3 corner :
         {glm::vec3(-68, 0, -46), glm::vec3(-52, 0, -46), glm::vec3(-68, 10, -46), glm::vec3(-52, 10, -46)}) {
        glm::vec4 clip = view.projection * view.view * glm::vec4(corner, 1.0f);
        glm::vec2 ndc = glm::vec2(clip) / clip.w;
        glm::vec2 px((ndc.x * 0.5f + 0.5f) * kWidth, (0.5f - ndc.y * 0.5f) * kHeight);
        lo = glm::min(lo, px);
        hi = glm::max(hi, px);
    }
    ASSERT_GT(hi.x - lo.x, 100.0f);
    ASSERT_GT(hi.y - lo.y, 100.0f);
    // Inside the outline, well clear of its edges: the wall is light, its windows dark.
    const int x0 = static_cast<int>(lo.x) + 3;
    const int x1 = static_cast<int>(hi.x) - 3;
    const int y0 = static_cast<int>(lo.y) + 3;
    const int y1 = static_cast<int>(hi.y) - 3;
    float wall = Luma(p.UnitAt((x0 + x1) / 2, y1 - 2));
    ASSERT_GT(wall, 0.3f) << "the wall's foot between the windows is not lit";
    int bands = 0;
    int wallRows = 0;
    int mostPanes = 0;
    bool inBand = false;
    for (int y = y0; y < y1; ++y) {
        int dark = 0;
        int panes = 0;
        bool inPane = false;
        for (int x = x0; x < x1; ++x) {
            bool d = Luma(p.UnitAt(x, y)) < wall * 0.5f;
            dark += d ? 1 : 0;
            panes += d && !inPane ? 1 : 0;
            inPane = d;
        }
        bool windowRow = dark > (x1 - x0) / 5;
        bands += windowRow && !inBand ? 1 : 0;
        inBand = windowRow;
        wallRows += dark == 0 ? 1 : 0;
        mostPanes = std::max(mostPanes, panes);
    }
    EXPECT_EQ(bands, 3) << "one row of windows a storey";
    EXPECT_EQ(mostPanes, 5) << "windows side by side along the face";
    EXPECT_GT(wallRows, (y1 - y0) / 4) << "plain wall between the rows";
    // Above the roof's parapet there is sky, not more building.
    EXPECT_TRUE(Near(p.UnitAt((x0 + x1) / 2, static_cast<int>(lo.y) - 20), OffscreenRenderer::kSkyColor, 0.1f));

    // The blocks do not all share one wall colour.
    std::vector<glm::vec4> colours;
    for (const char* name : {"Building1", "Building2", "Building3"}) {
        GameObject* o = world.Find(name);
        ASSERT_NE(o, nullptr) << name;
        colours.push_back(o->GetComponent<ShapeRenderer>()->color);
    }
    EXPECT_NE(colours[0], colours[1]);
    EXPECT_NE(colours[1], colours[2]);
}

} // namespace
} // namespace dz
