/*
 * Builds UI trees of canvases, rectangles and widgets, renders them and checks pixels, hit targets
 * and element texts. Layout uses canvas units with y upwards from the lower-left corner, while
 * pictures and hit tests use pixels with y downwards, so positions are converted throughout. A UI
 * view is a snapshot: tests gather a new one, or take a new shot, after changing the world. Where
 * no 3D scene is wanted, an empty one is drawn under the UI and leaves the sky colour as
 * background.
 */
#include "platform/core/GameObject.hpp"
#include "platform/render/EventSystem.hpp"
#include "platform/render/gl/OffscreenRenderer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/EdgeGlow.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "support/gl/RendererFixture.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <stdexcept>

namespace dz {
namespace {

// 640 x 360 pixels: half a canvas unit a pixel on the 720-unit reference screen.

bool Near(glm::vec3 a, glm::vec3 b, float within = 0.06f)
{
    return glm::length(a - b) < within;
}

class UiViewTest : public test::RendererFixture<640, 360> {
  protected:
    // Inside this class the method's name hides the component's, so the component has to be
    // written with its namespace.
    GameObject& Canvas(const char* name)
    {
        GameObject& o = world.CreateGameObject(name);
        o.AddComponent<dz::Canvas>();
        return o;
    }

    // A rectangle in canvas units from the screen's lower-left corner.
    static RectTransform& Place(GameObject& o, glm::vec2 at, glm::vec2 size)
    {
        // To turn the result into pixels, halve x and take (720 - y) / 2. A rectangle at (100,
        // 600) of 400 by 40 becomes columns 50..250 and rows 40..60.
        auto& rect = o.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f);
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        return rect;
    }
};

TEST_F(UiViewTest, AnImageIsDrawnInItsRectInItsColourAndFillsLeftToRight)
{
    GameObject& canvas = Canvas("HUD");
    GameObject& bar = world.CreateGameObject("Bar", &canvas);
    // Canvas units 100..500 by 600..640: pixels 50..250 by 40..60 (y down).
    Place(bar, {100, 600}, {400, 40});
    Image& image = bar.AddComponent<Image>();
    image.color = {1.0f, 0.0f, 0.0f, 1.0f};
    RgbImage full = Shot();
    // The samples lie 2 or 3 pixels to either side of an edge, which pins the rectangle down
    // without depending on how the edge itself is drawn.
    EXPECT_TRUE(Near(full.UnitAt(52, 50), {1, 0, 0}));
    EXPECT_TRUE(Near(full.UnitAt(247, 50), {1, 0, 0}));
    EXPECT_TRUE(Near(full.UnitAt(253, 50), OffscreenRenderer::kSkyColor));
    EXPECT_TRUE(Near(full.UnitAt(150, 37), OffscreenRenderer::kSkyColor));
    EXPECT_TRUE(Near(full.UnitAt(150, 63), OffscreenRenderer::kSkyColor));

    // A quarter of the 200 pixels is 50, so the fill ends at column 100, between the two samples.
    image.SetFillAmount(0.25f);
    RgbImage quarter = Shot();
    EXPECT_TRUE(Near(quarter.UnitAt(95, 50), {1, 0, 0}));
    EXPECT_TRUE(Near(quarter.UnitAt(105, 50), OffscreenRenderer::kSkyColor));
}

// A bar's track shows the length its fill has left, and its caption names it on its left, outside it; a panel's
// caption is a heading along its top.
TEST_F(UiViewTest, ABarShowsItsTrackBehindTheFillAndCaptionsAreDrawnWhereTheySay)
{
    GameObject& canvas = Canvas("HUD");
    GameObject& bar = world.CreateGameObject("Bar", &canvas);
    // Pixels 100..300 by 40..60.
    Place(bar, {200, 600}, {400, 40});
    Image& image = bar.AddComponent<Image>();
    image.color = {1.0f, 0.0f, 0.0f, 1.0f};
    image.track = {0.0f, 0.0f, 0.0f, 1.0f};
    // Half of the 200 pixels puts the end of the fill at column 200: column 150 is fill, column
    // 290 is track.
    image.SetFillAmount(0.5f);
    RgbImage plain = Shot();
    EXPECT_TRUE(Near(plain.UnitAt(150, 50), {1, 0, 0}));
    EXPECT_TRUE(Near(plain.UnitAt(290, 50), {0, 0, 0})) << "the track behind the empty part";
    EXPECT_TRUE(Near(plain.UnitAt(305, 50), OffscreenRenderer::kSkyColor));
    // With no caption set, the area left of the bar is empty, so the ink counted there later must
    // be the caption.
    EXPECT_EQ(Ink(plain, 0, 30, 100, 70), 0);

    image.caption = "HP";
    image.captionPlace = Image::CaptionPlace::Left;
    RgbImage named = Shot();
    EXPECT_GT(Ink(named, 40, 35, 97, 65), 10) << "the words left of the bar";
    EXPECT_EQ(Ink(named, 100, 35, 300, 65), 0) << "and none on it";
    // The caption also becomes the element's text in the view, where it can be read without
    // looking at pixels.
    EXPECT_EQ(Ui().ElementOf(bar)->text, "HP");

    GameObject& panel = world.CreateGameObject("Panel", &canvas);
    // Pixels 100..400 by 160..310; a heading band of 64 units, 32 pixels, along the top.
    Place(panel, {200, 100}, {600, 300});
    Image& back = panel.AddComponent<Image>();
    back.color = {0.1f, 0.1f, 0.1f, 1.0f};
    back.caption = "Supply box";
    RgbImage headed = Shot();
    // The heading band covers rows 160..192. The second count starts at row 195 and must find
    // nothing in the rest of the panel.
    EXPECT_GT(Ink(headed, 100, 160, 400, 192), 20);
    EXPECT_EQ(Ink(headed, 100, 195, 400, 310), 0);
}

// The glow lies along the element's edges and fades inwards, leaving the middle as it was; a clear one is not
// drawn at all.
TEST_F(UiViewTest, AnEdgeGlowTintsTheBorderAndLeavesTheMiddleClear)
{
    GameObject& canvas = Canvas("HUD");
    // The glow sits on the canvas itself, which has no rectangle, so its edges are those of the
    // 640 by 360 screen. Its colour is left at the default for the first shot.
    EdgeGlow& glow = canvas.AddComponent<EdgeGlow>();
    RgbImage clear = Shot();
    EXPECT_TRUE(Near(clear.UnitAt(1, 180), OffscreenRenderer::kSkyColor));
    glow.color = {1.0f, 0.0f, 0.0f, 1.0f};
    RgbImage lit = Shot();
    // One point is taken a pixel in from each of the four edges.
    for (glm::ivec2 at : {glm::ivec2(1, 180), glm::ivec2(638, 180), glm::ivec2(320, 1), glm::ivec2(320, 358)}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        EXPECT_GT(lit.UnitAt(at.x, at.y).r, 0.9f);
        // Low green shows that the red covers the sky here instead of being added to it.
        EXPECT_LT(lit.UnitAt(at.x, at.y).g, 0.15f);
    }
    // Half way in (90 units deep, 45 pixels) it is half as strong; past it nothing.
    glm::vec3 half = lit.UnitAt(22, 180);
    // Column 22 is about half of the 45 pixels deep, so part of the sky's green shows through
    // again. Column 60 lies beyond the glow.
    EXPECT_GT(half.g, 0.2f);
    EXPECT_LT(half.g, 0.6f);
    EXPECT_TRUE(Near(lit.UnitAt(60, 180), OffscreenRenderer::kSkyColor));
    EXPECT_TRUE(Near(lit.UnitAt(320, 180), OffscreenRenderer::kSkyColor));
}

// Four bands from the top down: red, green, blue, and a see-through one.
SpritePixels Bands()
{
    SpritePixels p;
    p.width = 2;
    p.height = 4;
    // The last row is white with zero alpha, so drawing that ignored alpha would show up as white.
    const std::uint8_t rows[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 0}};
    for (const auto& row : rows) {
        for (int x = 0; x < p.width; ++x) {
            // Each row's colour goes in once per column, giving 2 x 4 x 4 = 32 bytes in all, which
            // must match the width and height.
            p.rgba.insert(p.rgba.end(), std::begin(row), std::end(row));
        }
    }
    return p;
}

TEST_F(UiViewTest, AnImageWithPixelsShowsThemStretchedOverItsRectAndAFillCutsThem)
{
    GameObject& canvas = Canvas("HUD");
    GameObject& card = world.CreateGameObject("Card", &canvas);
    // Pixels 50..250 by 40..120: bands 20 pixels high each.
    Place(card, {100, 480}, {400, 160});
    Image& image = card.AddComponent<Image>();
    int painted = 0;
    // The painter counts its calls through a reference, so the test can tell when and how often it
    // runs.
    image.sprite = Sprite::Painted("bands", 2, 4, [&painted] {
        ++painted;
        return Bands();
    });
    EXPECT_EQ(painted, 0) << "nothing is painted before a picture is drawn";
    RgbImage shot = Shot();
    // The bands take rows 40..60, 60..80, 80..100 and 100..120, and each sample falls inside one
    // of them.
    EXPECT_TRUE(Near(shot.UnitAt(150, 50), {1, 0, 0})) << "the top row on top";
    EXPECT_TRUE(Near(shot.UnitAt(150, 70), {0, 1, 0}));
    EXPECT_TRUE(Near(shot.UnitAt(150, 90), {0, 0, 1}));
    EXPECT_TRUE(Near(shot.UnitAt(150, 112), OffscreenRenderer::kSkyColor)) << "see-through pixels show what is behind";
    EXPECT_TRUE(Near(shot.UnitAt(253, 70), OffscreenRenderer::kSkyColor));

    // Half the fill ends at column 150, so column 140 still shows the picture and column 160 does
    // not. The image's alpha of 0.5 mixes the green evenly with the sky.
    image.SetFillAmount(0.5f);
    image.color = {1.0f, 1.0f, 1.0f, 0.5f};
    RgbImage half = Shot();
    EXPECT_TRUE(Near(half.UnitAt(140, 70), glm::mix(OffscreenRenderer::kSkyColor, glm::vec3(0, 1, 0), 0.5f), 0.08f))
        << "tinted by the image's colour";
    EXPECT_TRUE(Near(half.UnitAt(160, 70), OffscreenRenderer::kSkyColor)) << "cut where the fill ends";
    // Two shots have been drawn by now, yet the painter ran a single time.
    EXPECT_EQ(painted, 1) << "painted once, kept with the picture";

    // Text drawn after a picture still reads from the font, not from the picture.
    GameObject& label = world.CreateGameObject("Label", &canvas);
    // The label covers columns 50..250 and rows 220..260, so row 240 runs through the middle of
    // its letters.
    Place(label, {100, 200}, {400, 80});
    label.AddComponent<Text>().SetText("MMMMMMMM");
    RgbImage withText = Shot();
    int white = 0;
    for (int x = 50; x < 250; ++x) {
        white += Near(withText.UnitAt(x, 240), {1, 1, 1}, 0.2f) ? 1 : 0;
    }
    EXPECT_GT(white, 20);
}

TEST_F(UiViewTest, APainterThatFailsLeavesTheStandInAndNeverCrashes)
{
    // Three ways to fail: an empty picture, one that is a byte short of its size (31 instead of
    // 32), and an exception.
    const Sprite::Painter painters[] = {
        [] { return SpritePixels{}; },
        [] {
            SpritePixels p = Bands();
            p.rgba.pop_back();
            return p;
        },
        []() -> SpritePixels { throw std::runtime_error("no paint"); },
    };
    for (const Sprite::Painter& painter : painters) {
        Sprite sprite = Sprite::Painted("broken", 2, 4, painter);
        // Having pixels means that a painter was given, not that it works. The failure shows when
        // the pixels are asked for, as null and not as an exception.
        EXPECT_TRUE(sprite.HasPixels());
        EXPECT_EQ(sprite.Pixels(), nullptr);
    }
    GameObject& canvas = Canvas("HUD");
    GameObject& card = world.CreateGameObject("Card", &canvas);
    Place(card, {100, 480}, {400, 160});
    // This is the painter that throws, now run in the course of drawing; the sample inside the
    // card must show the sky.
    card.AddComponent<Image>().sprite = Sprite::Painted("broken", 2, 4, painters[2]);
    RgbImage shot = Shot();
    EXPECT_TRUE(Near(shot.UnitAt(150, 70), OffscreenRenderer::kSkyColor));
}

TEST_F(UiViewTest, RectTransformsPlaceByAnchorsAndPivotAndStretch)
{
    GameObject& canvas = Canvas("HUD");
    GameObject& corner = world.CreateGameObject("Corner", &canvas);
    auto& rect = corner.AddComponent<RectTransform>();
    // Top right, pivot at its own top right, 20 units in from each edge.
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(1.0f);
    rect.anchoredPosition = {-20, -20};
    rect.sizeDelta = {100, 60};
    corner.AddComponent<Button>();
    GameObject& strip = world.CreateGameObject("Strip", &canvas);
    auto& stretch = strip.AddComponent<RectTransform>();
    // The whole width, a 40-unit strip along the bottom.
    stretch.anchorMin = {0, 0};
    stretch.anchorMax = {1, 0};
    stretch.pivot = {0.5f, 0};
    // Across, the size is added to the span between the anchors, so 0 means exactly the full
    // width. Both anchors lie at height 0, so 40 is the height itself.
    stretch.sizeDelta = {0, 40};
    strip.AddComponent<Image>().color = {0, 0, 1, 1};

    UiView ui = Ui();
    const UiTarget* hit = ui.HitTest({kWidth - 15, 15});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->object.Get(), &corner);
    // The right edge is 1280 - 20 = 1260 units, or pixel 630, and a width of 100 units puts the
    // left edge at 580. The top is 20 units down, row 10, and 60 units of height end at row 40.
    EXPECT_FLOAT_EQ(hit->min.x, kWidth - 60.0f);
    EXPECT_FLOAT_EQ(hit->max.x, kWidth - 10.0f);
    EXPECT_FLOAT_EQ(hit->min.y, 10.0f);
    EXPECT_FLOAT_EQ(hit->max.y, 40.0f);
    // Column 575 is 5 pixels left of the button, and the strip lies at the other end of the
    // screen.
    EXPECT_EQ(ui.HitTest({kWidth - 65, 15}), nullptr);
    RgbImage shot = renderer->Draw(SceneView{}, &ui);
    // The strip is 20 pixels high, rows 340..360: row 355 is in it and row 335 is above it.
    for (int x : {1, kWidth / 2, kWidth - 2}) {
        EXPECT_TRUE(Near(shot.UnitAt(x, kHeight - 5), {0, 0, 1})) << x;
        EXPECT_FALSE(Near(shot.UnitAt(x, kHeight - 25), {0, 0, 1})) << x;
    }
}

TEST_F(UiViewTest, AButtonIsDrawnWhereItsRectIsAndAClickThereReachesItsListener)
{
    GameObject& canvas = Canvas("Menu");
    GameObject& o = world.CreateGameObject("Play", &canvas);
    Place(o, {200, 200}, {200, 100});
    auto& button = o.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&clicks] { ++clicks; });
    UiView ui = Ui();
    RgbImage shot = renderer->Draw(SceneView{}, &ui);
    // Canvas 200..400 by 200..300 is pixels 100..200 by 210..260.
    glm::vec3 plate = shot.UnitAt(105, 215);
    EXPECT_FALSE(Near(plate, OffscreenRenderer::kSkyColor)) << "the button's plate";
    EXPECT_TRUE(Near(shot.UnitAt(95, 215), OffscreenRenderer::kSkyColor));
    EXPECT_TRUE(Near(shot.UnitAt(105, 205), OffscreenRenderer::kSkyColor));
    // Its name is its label: light letters somewhere in the middle of the plate.
    bool lettered = false;
    for (int x = 110; x < 190; ++x) {
        lettered = lettered || shot.UnitAt(x, 235).r > 0.6f;
    }
    EXPECT_TRUE(lettered);

    const UiTarget* hit = ui.HitTest({150, 235});
    ASSERT_NE(hit, nullptr);
    ASSERT_NE(hit->object.Get(), nullptr);
    // The click goes through the object found by the hit test, which ties the pixel position to
    // the listener.
    EXPECT_TRUE(hit->object->GetComponent<Button>()->Click());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui.HitTest({95, 235}), nullptr);

    // Behind a group that lets the pointer through, the button is drawn but cannot be reached.
    o.AddComponent<CanvasGroup>().blocksRaycasts = false;
    // The view is gathered again, since the earlier one does not know of the new group.
    EXPECT_EQ(Ui().HitTest({150, 235}), nullptr);
}

TEST_F(UiViewTest, CanvasGroupOpacityFadesEverythingBelowAndSortingOrderStacksCanvases)
{
    GameObject& low = Canvas("Low");
    low.AddComponent<Image>().color = {1, 0, 0, 1};
    GameObject& high = Canvas("High");
    // The image under the high canvas hangs two levels down, so the group's alpha has to pass
    // through a child that has no component of its own here.
    high.GetComponent<dz::Canvas>()->sortingOrder = 10;
    auto& group = high.AddComponent<CanvasGroup>();
    GameObject& cover = world.CreateGameObject("Cover", &high);
    GameObject& inner = world.CreateGameObject("Inner", &cover);
    inner.AddComponent<Image>().color = {0, 0, 1, 1};
    // Made first, the low canvas would be drawn first anyway: make the order matter.
    low.GetComponent<dz::Canvas>()->sortingOrder = 20;
    EXPECT_TRUE(Near(Shot().UnitAt(kWidth / 2, kHeight / 2), {1, 0, 0}));
    // The low canvas now sorts at 0, under the other's 10, so blue covers red.
    low.GetComponent<dz::Canvas>()->sortingOrder = 0;
    EXPECT_TRUE(Near(Shot().UnitAt(kWidth / 2, kHeight / 2), {0, 0, 1}));
    group.SetAlpha(0.5f);
    // Half-opaque blue over red gives half of each. At zero alpha the red below is left untouched.
    EXPECT_TRUE(Near(Shot().UnitAt(kWidth / 2, kHeight / 2), {0.5f, 0, 0.5f}));
    group.SetAlpha(0.0f);
    EXPECT_TRUE(Near(Shot().UnitAt(kWidth / 2, kHeight / 2), {1, 0, 0}));
    // The alpha is still zero here, so the blue comes back because the group is disabled.
    group.SetEnabled(false);
    EXPECT_TRUE(Near(Shot().UnitAt(kWidth / 2, kHeight / 2), {0, 0, 1})) << "a disabled group has no effect";
    // Hiding the parent hides the image below it, which itself stays active.
    cover.SetActive(false);
    EXPECT_TRUE(Near(Shot().UnitAt(kWidth / 2, kHeight / 2), {1, 0, 0}));
}

TEST_F(UiViewTest, ElementsWithoutRectsStackInAColumnAndASliderShowsItsValue)
{
    GameObject& canvas = Canvas("Menu");
    for (const char* name : {"First", "Second", "Third"}) {
        world.CreateGameObject(name, &canvas).AddComponent<Button>();
    }
    GameObject& s = world.CreateGameObject("Volume", &canvas);
    Slider& slider = s.AddComponent<Slider>();
    slider.SetValue(0.0f);
    UiView ui = Ui();
    // Three buttons and the slider make four targets, in the order they were made, so the last one
    // is the slider.
    ASSERT_EQ(ui.targets.size(), 4u);
    for (std::size_t i = 1; i < ui.targets.size(); ++i) {
        // Rows count downwards, so a later element has the larger y. The small tolerance allows
        // neighbours to touch.
        EXPECT_GT(ui.targets[i].min.y, ui.targets[i - 1].max.y - 0.01f) << "each below the last";
        EXPECT_FLOAT_EQ(ui.targets[i].min.x, ui.targets[0].min.x);
    }
    const UiTarget& row = ui.targets[3];
    glm::vec2 middle = (row.min + row.max) * 0.5f;
    // A point 20 pixels before the slider's right end is reached by the fill at a high value but
    // not at zero.
    glm::vec2 nearEnd(row.max.x - 20.0f, middle.y);
    // The first picture is drawn from the view gathered at value 0; the second needs a new
    // gathering to see the value 1.
    RgbImage empty = renderer->Draw(SceneView{}, &ui);
    slider.SetValue(1.0f);
    RgbImage full = Shot();
    EXPECT_GT(full.UnitAt(static_cast<int>(nearEnd.x), static_cast<int>(nearEnd.y)).r,
              empty.UnitAt(static_cast<int>(nearEnd.x), static_cast<int>(nearEnd.y)).r + 0.3f)
        << "the fill reaches the end";
}

TEST_F(UiViewTest, ALineBreakStartsANewLineAndTheFocusedElementIsFramed)
{
    GameObject& canvas = Canvas("Menu");
    GameObject& note = world.CreateGameObject("Note", &canvas);
    // Canvas 100..700 by 150..250: pixels 50..350 by 235..285.
    Place(note, {100, 150}, {600, 100});
    note.AddComponent<Text>().SetText("First line\nSecond line");
    // Tells whether a pixel row holds any light pixel across the note's width.
    auto lettered = [](const RgbImage& p, int y) {
        for (int x = 50; x < 350; ++x) {
            if (p.UnitAt(x, y).r > 0.6f) {
                return true;
            }
        }
        return false;
    };
    RgbImage two = Shot();
    // Two bands of letters with a clear row between them.
    int firstLetters = -1;
    // Each of the three rows is recorded once, and -1 means not found. With letters on rows
    // 240..250 and again from 256, the result would be 240, 251 and 256. A single line leaves the
    // last at -1, so the comparison below fails.
    int gapAfter = -1;
    int secondLetters = -1;
    for (int y = 235; y < 285; ++y) {
        bool ink = lettered(two, y);
        if (ink && firstLetters < 0) {
            firstLetters = y;
        } else if (!ink && firstLetters >= 0 && gapAfter < 0) {
            gapAfter = y;
        } else if (ink && gapAfter >= 0 && secondLetters < 0) {
            secondLetters = y;
        }
    }
    EXPECT_GE(firstLetters, 0);
    EXPECT_GT(secondLetters, gapAfter) << "a second line below the first";
    EXPECT_GE(gapAfter, 0);
    // The text stays one element with its line break inside; the split into lines happens when it
    // is drawn.
    EXPECT_EQ(Ui().elements.back().text, "First line\nSecond line");

    GameObject& o = world.CreateGameObject("Play", &canvas);
    // Canvas 800..1000 by 400..500.
    Place(o, {800, 400}, {200, 100});
    o.AddComponent<Button>();
    EventSystem& events = world.CreateGameObject("EventSystem").AddComponent<EventSystem>();
    // Pixels 400..500 by 110..160; the frame is 2 pixels wide just outside.
    EXPECT_TRUE(Near(Shot().UnitAt(399, 135), OffscreenRenderer::kSkyColor));
    events.SetSelectedGameObject(&o);
    // Column 399 is just left of the button and row 161 just below it, so both samples hit the
    // frame and not the plate. The same column showed the sky before the button was selected.
    EXPECT_TRUE(Near(Shot().UnitAt(399, 135), {1.0f, 0.85f, 0.25f}));
    EXPECT_TRUE(Near(Shot().UnitAt(450, 161), {1.0f, 0.85f, 0.25f}));
    UiView ui = Ui();
    ASSERT_NE(ui.ElementOf(o), nullptr);
    EXPECT_TRUE(ui.ElementOf(o)->focused);
}

} // namespace
} // namespace dz
