#include "content/BuildList.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/render/gl/OffscreenRenderer.hpp"
#include "platform/ui/Button.hpp"
#include "shared/PrefKeys.hpp"
#include "support/gl/RendererFixture.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace dz {
namespace {

constexpr glm::vec3 kPopUpBox{0.16f, 0.19f, 0.27f};

bool Near(glm::vec3 a, glm::vec3 b, float within = 0.04f)
{
    return glm::length(a - b) < within;
}

// The main menu on a 640 x 360 picture (half a canvas unit a pixel), opened on a store that has already rated
// the game, so no prompt comes up by itself.
class MenuPictureTest : public test::RendererFixture<640, 360> {
  protected:
    void SetUp() override
    {
        test::RendererFixture<640, 360>::SetUp();
        if (IsSkipped()) {
            return;
        }
        world.Prefs().SetInt(keys::kRate, 1);
        content::RegisterScenes(world);
        world.Scenes().LoadScene(std::string(scenes::kMainMenu));
        Step(3);
    }

    UiView Ui() { return BuildUi(world, kWidth, kHeight, renderer->Font()); }
    // What the window shows: the scene, the background picture included, with the interface over it.
    RgbImage Shot() { return SceneAndUi(); }
    // The menu's background picture at that pixel, with nothing of the interface over it.
    glm::vec3 Background(glm::ivec2 pixel)
    {
        return renderer->Draw(GatherScene(world, static_cast<float>(kWidth) / kHeight)).UnitAt(pixel.x, pixel.y);
    }

    // Where the window offers the named element to the pointer, in pixels; none when it is not on the screen.
    std::optional<glm::ivec2> CentreOf(const std::string& name)
    {
        UiView ui = Ui();
        for (const UiTarget& t : ui.targets) {
            if (const GameObject* o = t.object.Get(); o != nullptr && o->Name() == name) {
                return glm::ivec2((t.min + t.max) * 0.5f);
            }
        }
        return std::nullopt;
    }

    // What the window's pointer reaches at that pixel: the name of the topmost element there, or empty.
    std::string Under(glm::ivec2 pixel)
    {
        UiView ui = Ui();
        const UiTarget* t = ui.HitTest(glm::vec2(pixel) + glm::vec2(0.5f));
        const GameObject* o = t != nullptr ? t->object.Get() : nullptr;
        return o != nullptr ? o->Name() : std::string();
    }

    void Click(const char* name)
    {
        GameObject* o = world.Find(name, true);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(o->GetComponent<Button>()->Click()) << name;
        Step();
    }
};

TEST_F(MenuPictureTest, TheStartScreenShowsOnlyItsOwnButtonsAndNewGameBringsUpTheLevelList)
{
    std::optional<glm::ivec2> play = CentreOf("newGame");
    ASSERT_TRUE(play.has_value()) << "the start screen offers Play";
    RgbImage start = Shot();
    EXPECT_FALSE(Near(start.UnitAt(play->x, play->y), Background({play->x, play->y}))) << "Play is drawn on its plate";
    // Nothing of the other screens is drawn or under the pointer.
    for (const char* elsewhere : {"Level 1", "closeLevelSelect", "ChangeLevel", "PlayLevel", "SelectNextCharacter",
                                  "BrightnessSlider", "FromStartMenuToMainMenu", "AcceptButton", "DenyButton"}) {
        EXPECT_FALSE(CentreOf(elsewhere).has_value()) << elsewhere;
    }

    Click("newGame");
    std::optional<glm::ivec2> first = CentreOf("Level 1");
    ASSERT_TRUE(first.has_value()) << "the list's first card is on the screen";
    EXPECT_FALSE(CentreOf("newGame").has_value()) << "the start screen is gone under the list";
    // The card's picture fills its upper part: a sample there is the menu's empty background before, and neither
    // that nor the list's backdrop now.
    glm::ivec2 picture = *first + glm::ivec2(0, -40);
    EXPECT_TRUE(Near(start.UnitAt(picture.x, picture.y), Background({picture.x, picture.y})));
    RgbImage list = Shot();
    EXPECT_FALSE(Near(list.UnitAt(picture.x, picture.y), Background({picture.x, picture.y})));
    EXPECT_FALSE(Near(list.UnitAt(picture.x, picture.y), {0.06f, 0.08f, 0.12f}));

    Click("closeLevelSelect");
    EXPECT_TRUE(CentreOf("newGame").has_value()) << "closing the list comes back to the start screen";
    EXPECT_TRUE(Near(Shot().UnitAt(picture.x, picture.y), Background({picture.x, picture.y})));
}

TEST_F(MenuPictureTest, EachMoveShowsItsScreenAndHidesTheOneItLeft)
{
    struct Case {
        const char* move;
        const char* shown;
        const char* gone;
    };
    const Case moves[] = {
        {"FromMainMenuToOptionsMenu", "FromOptionsMenuToGameplayMenu", "newGame"},
        {"FromOptionsMenuToGameplayMenu", "BrightnessSlider", "FromOptionsMenuToGameplayMenu"},
        {"FromGameplayMenuToOptionsMenu", "FromOptionsMenuToGraphicsMenu", "SoundSlider"},
        {"FromOptionsMenuToMainMenu", "newGame", "FromOptionsMenuToMainMenu"},
        {"FromMainMenuToCharMenu", "SelectNextCharacter", "Quit"},
        {"FromCharMenuToMainMenu", "RateUs", "SelectCharacter"},
        {"FromMainMenuToStartMenu", "FromStartMenuToNewGame", "newGame"},
        {"FromStartMenuToNewGame", "PlayLevel", "FromStartMenuToNewGame"},
    };
    for (const Case& c : moves) {
        std::optional<glm::ivec2> was = CentreOf(c.gone);
        ASSERT_TRUE(was.has_value()) << c.gone << " before " << c.move;
        Click(c.move);
        EXPECT_TRUE(CentreOf(c.shown).has_value()) << c.shown << " after " << c.move;
        EXPECT_FALSE(CentreOf(c.gone).has_value()) << c.gone << " after " << c.move;
    }
    // The card browser's Play is drawn where the pointer finds it.
    std::optional<glm::ivec2> play = CentreOf("PlayLevel");
    ASSERT_TRUE(play.has_value());
    EXPECT_FALSE(Near(Shot().UnitAt(play->x, play->y), Background({play->x, play->y})));
}

// Behind the menu's screens, its background picture; "Next background" draws the next of the three.
TEST_F(MenuPictureTest, NextBackgroundDrawsTheNextPictureBehindTheMenu)
{
    // The sky at the left edge, where no screen has anything of its own: the average of a strip of it, since a
    // picture is not one colour.
    const glm::ivec2 empty{40, 60};
    auto strip = [&](const RgbImage& p) {
        glm::vec3 sum(0.0f);
        for (int y = 0; y < 120; ++y) {
            sum += p.UnitAt(empty.x, y);
        }
        return sum / 120.0f;
    };
    const glm::vec3 sky = strip(renderer->Draw(SceneView{}));
    std::optional<glm::ivec2> next = CentreOf("OnClick");
    ASSERT_TRUE(next.has_value());
    ASSERT_EQ(Under(*next), "OnClick");
    const glm::vec3 first = strip(Shot());
    EXPECT_FALSE(Near(first, sky)) << "a picture is drawn, not the empty sky";
    std::vector<glm::vec3> cycle;
    for (int i = 0; i < 3; ++i) {
        Click("OnClick");
        cycle.push_back(strip(Shot()));
        EXPECT_FALSE(Near(cycle.back(), sky)) << i;
    }
    for (std::size_t a = 0; a < cycle.size(); ++a) {
        for (std::size_t b = a + 1; b < cycle.size(); ++b) {
            EXPECT_FALSE(Near(cycle[a], cycle[b])) << "pictures " << a << " and " << b << " look different";
        }
    }
    EXPECT_TRUE(Near(first, cycle[0]) || Near(first, cycle[1]) || Near(first, cycle[2])) << "the first is one of them";
}

// How many of a grid of samples inside an element's rect differ clearly from the rect's average colour: a
// painted picture has many, a flat stand-in none.
int Varied(const RgbImage& p, const UiElement& e)
{
    std::vector<glm::vec3> samples;
    glm::vec3 mean(0.0f);
    for (int y = static_cast<int>(e.min.y) + 2; y < static_cast<int>(e.max.y) - 2; y += 3) {
        for (int x = static_cast<int>(e.min.x) + 2; x < static_cast<int>(e.max.x) - 2; x += 3) {
            samples.push_back(p.UnitAt(x, y));
            mean += samples.back();
        }
    }
    if (samples.empty()) {
        return 0;
    }
    mean /= static_cast<float>(samples.size());
    int varied = 0;
    for (glm::vec3 s : samples) {
        varied += glm::length(s - mean) > 0.15f ? 1 : 0;
    }
    return varied;
}

// The level list's cards and the browser's card show the level's map, the locked one dimmed.
TEST_F(MenuPictureTest, LevelCardsShowTheMapOfTheirLevel)
{
    Click("newGame");
    RgbImage list = Shot();
    UiView ui = Ui();
    std::vector<const UiElement*> cards;
    for (const UiElement& e : ui.elements) {
        if (e.name == "LevelImage" && e.kind == "image") {
            cards.push_back(&e);
        }
    }
    ASSERT_EQ(cards.size(), 3u);
    for (const UiElement* card : cards) {
        EXPECT_GT(Varied(list, *card), 20) << "card at x " << card->min.x << " is a picture, not one colour";
    }
    // The map's grass at the middle of an open card; the locked one is darker throughout.
    auto middle = [&](const UiElement& e) {
        return list.UnitAt(static_cast<int>((e.min.x + e.max.x) / 2) - 20,
                           static_cast<int>((e.min.y + e.max.y) / 2) - 10);
    };
    glm::vec3 open = middle(*cards[0]);
    EXPECT_TRUE(open.g > open.r && open.g > open.b) << "green ground";
    EXPECT_LT(glm::length(middle(*cards[2])), glm::length(open) * 0.6f);
}

// The character select shows the chosen character: a soldier with a head above the body, and the next one looks
// different.
TEST_F(MenuPictureTest, TheCharacterSelectShowsTheCharacter)
{
    Click("FromMainMenuToCharMenu");
    auto shown = [&]() -> const GameObject* {
        for (const char* name : {"Character_Ranger", "Character_Viper", "Character_Nomad"}) {
            if (const GameObject* o = world.Find(name, true); o != nullptr && o->ActiveInHierarchy()) {
                return o;
            }
        }
        return nullptr;
    };
    const GameObject* first = shown();
    ASSERT_NE(first, nullptr);
    UiView ui = Ui();
    const UiElement* model = ui.ElementOf(*first);
    ASSERT_NE(model, nullptr) << "the character is laid out on the screen";
    RgbImage shot = Shot();
    EXPECT_GT(Varied(shot, *model), 20);
    // The figure's middle column from the top: skin of the face comes before the body's uniform.
    int x = static_cast<int>((model->min.x + model->max.x) / 2);
    int face = -1;
    int body = -1;
    for (int y = static_cast<int>(model->min.y); y < static_cast<int>(model->max.y); ++y) {
        glm::vec3 c = shot.UnitAt(x, y);
        if (face < 0 && c.r > 0.7f && c.g > 0.5f && c.b > 0.4f && c.b < 0.6f) {
            face = y;
        }
        if (face >= 0 && body < 0 && y > face + 20 && glm::length(c - glm::vec3(0.30f, 0.40f, 0.22f)) < 0.08f) {
            body = y;
        }
    }
    EXPECT_GE(face, 0) << "a face";
    EXPECT_GT(body, face) << "a body below the head";
    glm::vec3 chest = shot.UnitAt(x, body + 5);
    Click("SelectNextCharacter");
    EXPECT_NE(shown(), first);
    EXPECT_GT(glm::length(Shot().UnitAt(x, body + 5) - chest), 0.1f) << "the next character wears another uniform";
}

TEST_F(MenuPictureTest, ThePopUpIsDrawnOnlyWhileItIsOpen)
{
    // A corner of the popup's box, where the start screen has nothing.
    const glm::ivec2 box{140, 110};
    EXPECT_TRUE(Near(Shot().UnitAt(box.x, box.y), Background({box.x, box.y})));

    // Over the start screen's "Start game" plate, between the message and the buttons.
    const glm::ivec2 overButton{400, 175};
    EXPECT_FALSE(Near(Shot().UnitAt(overButton.x, overButton.y), Background({overButton.x, overButton.y})));
    std::optional<glm::ivec2> play = CentreOf("newGame");
    std::optional<glm::ivec2> background = CentreOf("OnClick");
    ASSERT_TRUE(play.has_value() && background.has_value());
    EXPECT_EQ(Under(*play), "newGame");

    RgbImage closed = Shot();
    Click("RateUs");
    RgbImage open = Shot();
    EXPECT_TRUE(Near(open.UnitAt(box.x, box.y), kPopUpBox, 0.06f));
    EXPECT_TRUE(Near(open.UnitAt(overButton.x, overButton.y), kPopUpBox, 0.06f)) << "the popup lies over the screen";
    std::optional<glm::ivec2> yes = CentreOf("AcceptButton");
    std::optional<glm::ivec2> no = CentreOf("DenyButton");
    ASSERT_TRUE(yes.has_value() && no.has_value());
    EXPECT_LT(yes->x, no->x) << "YES left of NO";
    EXPECT_EQ(Under(*yes), "AcceptButton");
    // The screen behind is dimmed and out of the pointer's reach, under the box and around it.
    EXPECT_NE(Under(*play), "newGame");
    EXPECT_NE(Under(*background), "OnClick");
    EXPECT_LT(glm::length(open.UnitAt(background->x, background->y)),
              glm::length(closed.UnitAt(background->x, background->y)) * 0.7f);

    Click("DenyButton");
    EXPECT_TRUE(Near(Shot().UnitAt(box.x, box.y), Background({box.x, box.y})));
    EXPECT_FALSE(CentreOf("DenyButton").has_value());

    // The level list's notice about missing missions: over the list, its one button in the middle.
    Click("newGame");
    Click("moreMissionOpen");
    std::optional<glm::ivec2> ok = CentreOf("DenyButton");
    ASSERT_TRUE(ok.has_value()) << "the notice is up";
    EXPECT_FALSE(CentreOf("AcceptButton").has_value());
    EXPECT_NEAR(ok->x, kWidth / 2, 2);
    EXPECT_TRUE(Near(Shot().UnitAt(box.x, box.y), kPopUpBox, 0.06f));
    EXPECT_NE(Under(*CentreOf("Level 1")), "Level 1");
}

} // namespace
} // namespace dz
