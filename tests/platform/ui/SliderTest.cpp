/*
 * Tests how a slider holds its value within its range and tells listeners about changes. The
 * fixture's listener collects the values raised, and tests clear that list after their setup so
 * that it shows the effect of one call. Code sets the value through SetValue, while Slide stands
 * for the player's hand and is refused under a locked canvas group.
 */
#include "platform/ui/Slider.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "support/WorldFixture.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace dz {
namespace {

class SliderTest : public test::WorldFixture {
  protected:
    SliderTest() : slider(world.CreateGameObject("SoundSlider").AddComponent<Slider>())
    {
        slider.onValueChanged.AddListener([this](float v) { raised.push_back(v); });
    }
    Slider& slider;
    std::vector<float> raised;
};

TEST_F(SliderTest, HoldsTheValueInItsRangeAndRaisesOncePerChange)
{
    slider.SetMaxValue(6.0f);
    struct Case {
        float set;
        float held;
        bool raises;
    };
    const Case cases[] = {
        {1.4f, 1.4f, true},  {1.4f, 1.4f, false}, // the same value again raises nothing
        {9.0f, 6.0f, true},  {7.0f, 6.0f, false}, // clamped to the maximum it already has
        {-3.0f, 0.0f, true}, {0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        raised.clear();
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.Value(), c.held);
        if (c.raises) {
            ASSERT_EQ(raised.size(), 1u);
            EXPECT_FLOAT_EQ(raised[0], c.held);
        } else {
            EXPECT_TRUE(raised.empty());
        }
    }
    // Of the six sets only the three that change the held value write a line; raising the maximum
    // to 6 writes none.
    EXPECT_EQ(Events("slider").size(), 3u);
}

TEST_F(SliderTest, NarrowingTheRangeMovesTheValueAndRaisesIt)
{
    slider.SetMaxValue(6.0f);
    slider.SetValue(5.0f);
    raised.clear();
    // The value 5 lies above the new maximum, so it is pulled down to 2 and raised like an
    // ordinary change.
    slider.SetMaxValue(2.0f);
    EXPECT_FLOAT_EQ(slider.Value(), 2.0f);
    EXPECT_EQ(raised, std::vector<float>{2.0f});
    slider.SetMinValue(1.0f); // the value is inside already
    EXPECT_EQ(raised.size(), 1u);
    // With a range of 1 to 2 and a value of 2 this is (2 - 1) / (2 - 1) = 1.
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 1.0f);
}

TEST_F(SliderTest, NotANumberIsRefusedWithAWarning)
{
    slider.SetValue(0.5f);
    raised.clear();
    slider.SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(GetLog().Contains("Slider SoundSlider: value is not a number; ignored"));
}

TEST_F(SliderTest, ThePlayerCannotMoveASliderUnderALockedGroup)
{
    GameObject& panel = world.CreateGameObject("Panel");
    // The slider is moved under the panel after it was created, so the group has to be found
    // through its present parents.
    slider.gameObject().SetParent(&panel);
    panel.AddComponent<CanvasGroup>().interactable = false;
    EXPECT_FALSE(slider.Slide(0.7f));
    slider.SetValue(0.7f); // code still sets it
    EXPECT_FLOAT_EQ(slider.Value(), 0.7f);
}

} // namespace
} // namespace dz
