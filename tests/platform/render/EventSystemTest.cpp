/*
 * Drives the UI focus with simulated key presses and checks where it lands and what it triggers.
 * The fixture builds one canvas of buttons and a slider, and each button appends its name to a
 * shared string when clicked. The tests press a key, let the world step once, then read the event
 * system's selection by name. Each press starts from the focus the previous one left, so the order
 * of the presses matters.
 */
#include "platform/render/EventSystem.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/SelectableNeighbours.hpp"
#include "platform/ui/Slider.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace dz {
namespace {

// A screen laid out at the default 640 x 360 (half a pixel a canvas unit):
//     A   B   C
//     S   D   E   (E under a picture that catches the pointer)
class EventSystemTest : public test::WorldFixture {
  protected:
    EventSystemTest()
        : canvas(world.CreateGameObject("Screen")),
          events(world.CreateGameObject("EventSystem").AddComponent<EventSystem>())
    {
        canvas.AddComponent<Canvas>();
        for (auto [name, x, y] : {std::tuple{"A", 100.0f, 500.0f},
                                  {"B", 500.0f, 500.0f},
                                  {"C", 900.0f, 500.0f},
                                  {"D", 500.0f, 200.0f},
                                  {"E", 900.0f, 200.0f}}) {
            GameObject& o = Place(name, {x, y}, {200, 100});
            // The listener keeps its own string, because before C++20 a lambda cannot capture the
            // structured binding itself.
            std::string n = name;
            o.AddComponent<Button>().onClick.AddListener([this, n] { pressed += n; });
        }
        Place("S", {100, 220}, {300, 60}).AddComponent<Slider>();
        // This picture has the same rectangle as E and is made after it, so it lies on top and
        // takes the pointer there.
        Place("Cover", {900, 200}, {200, 100}).AddComponent<Image>().raycastTarget = true;
        Step();
    }

    // With anchors and pivot at zero, the position is the lower-left corner in canvas units: A
    // covers 100..300 by 500..600.
    GameObject& Place(const char* name, glm::vec2 at, glm::vec2 size)
    {
        GameObject& o = world.CreateGameObject(name, &canvas);
        auto& rect = o.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f);
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        return o;
    }
    void Press(Key key)
    {
        Input::Of(world).PressKey(key);
        Step();
    }
    std::string Focus() const
    {
        GameObject* f = events.CurrentSelectedGameObject();
        return f != nullptr ? f->Name() : "none";
    }

    GameObject& canvas;
    EventSystem& events;
    std::string pressed;
};

TEST_F(EventSystemTest, ArrowsMoveTheFocusToTheNearestDrawnSelectableThatIsNotCovered)
{
    struct Move {
        Key key;
        const char* focus;
    };
    // The moves form one chain. The first compares distances to the screen's middle at (640, 360):
    // D's centre (600, 250) is about 117 units away, B's (600, 550) about 194.
    const Move moves[] = {
        {Key::DownArrow, "D"}, // nothing focused: the one nearest the middle of the screen
        {Key::UpArrow, "B"},   {Key::RightArrow, "C"}, {Key::DownArrow, "D"}, // E, straight below, is under the picture
        {Key::LeftArrow, "S"}, {Key::UpArrow, "A"},    {Key::UpArrow, "A"},   // nothing above: the focus stays
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.focus);
        Press(m.key);
        EXPECT_EQ(Focus(), m.focus);
    }
    // A named neighbour goes first; a hidden one leaves the nearest.
    auto& neighbours = world.Find("A")->AddComponent<SelectableNeighbours>();
    // B is nearer to A than C is, so reaching C shows that the named neighbour wins.
    neighbours.right = Ref<GameObject>(*world.Find("C"));
    Press(Key::RightArrow);
    EXPECT_EQ(Focus(), "C");
    events.SetSelectedGameObject(world.Find("A"));
    world.Find("C")->AddComponent<CanvasGroup>().SetAlpha(0.0f);
    Press(Key::RightArrow);
    EXPECT_EQ(Focus(), "B");
    EXPECT_EQ(pressed, "") << "moving presses nothing";
}

TEST_F(EventSystemTest, ReturnAndSpacePressTheFocusedButtonOnlyWhereItIsDrawnAndASliderTakesLeftAndRight)
{
    events.SetSelectedGameObject(world.Find("B"));
    Press(Key::Return);
    Press(Key::Space);
    EXPECT_EQ(pressed, "BB");
    // B keeps the focus while its group's alpha is zero, so Return has a target but must add
    // nothing to the string.
    world.Find("B")->AddComponent<CanvasGroup>().SetAlpha(0.0f);
    Press(Key::Return);
    EXPECT_EQ(pressed, "BB") << "a faded-out screen's button is not pressed";

    Slider& slider = *world.Find("S")->GetComponent<Slider>();
    events.SetSelectedGameObject(world.Find("S"));
    Press(Key::RightArrow);
    Press(Key::RightArrow);
    Press(Key::LeftArrow);
    // Two steps right and one left leave one step of 0.1, and the focus stays on the slider.
    EXPECT_FLOAT_EQ(slider.Value(), 0.1f);
    EXPECT_EQ(Focus(), "S");
    // Up is not a slider key here, so it moves the focus on to A above.
    Press(Key::UpArrow);
    EXPECT_EQ(Focus(), "A");
}

} // namespace
} // namespace dz
