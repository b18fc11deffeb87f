#include "menus/MainMenu_KeyboardController.hpp"
#include "content/BuildList.hpp"
#include "menus/MenuNavigationController.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/render/EventSystem.hpp"
#include "platform/ui/Button.hpp"
#include "shared/PrefKeys.hpp"
#include "support/WorldFixture.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace dz {
namespace {

// Focus in the real main menu, kept by the keyboard controller on its root and moved by the level list and the
// navigation.
class KeyboardFocusTest : public test::WorldFixture {
  protected:
    // A fatal failure here keeps the test body from running, so the tests use both pointers
    // without checking them.
    void SetUp() override
    {
        world.Prefs().SetInt(keys::kRate, 1);
        content::RegisterScenes(world);
        world.Scenes().LoadScene(std::string(scenes::kMainMenu));
        Step(2);
        events = EventSystem::Current(world);
        keyboard = world.FindObjectOfType<MainMenu_KeyboardController>();
        ASSERT_NE(events, nullptr);
        ASSERT_NE(keyboard, nullptr);
        ASSERT_EQ(&keyboard->gameObject(), world.Find("MainMenu"));
    }
    GameObject* Object(const char* name) { return world.Find(name, true); }
    // Gives "none" for no focus, so the tables can state lost focus as a plain name and a failure
    // message stays readable.
    std::string FocusName()
    {
        GameObject* focused = events->CurrentSelectedGameObject();
        return focused != nullptr ? focused->Name() : "none";
    }
    EventSystem* events = nullptr;
    MainMenu_KeyboardController* keyboard = nullptr;
};

TEST_F(KeyboardFocusTest, FocusLostOnEmptySpaceComesBackToTheLastFocusedElementOnTheNextFrame)
{
    ASSERT_TRUE(Object("newGame")->GetComponent<Button>()->Click());
    ASSERT_EQ(FocusName(), "Level 1");
    // The two expected names differ only where focus was lost and there is still an element to
    // return to.
    struct Move {
        const char* what;
        std::function<void()> act;
        // Focus right after the act, and one frame later.
        const char* now;
        const char* nextFrame;
    };
    // Level 2 comes back in the third move because selecting it in the second made it the
    // remembered element in place of Level 1. A null passed to SetNextSelectedGameobject is
    // ignored: focus stays on Level 2.
    const Move moves[] = {
        {"a touch on empty space", [&] { events->SetSelectedGameObject(nullptr); }, "none", "Level 1"},
        {"another entry selected", [&] { events->SetSelectedGameObject(Object("Level 2")); }, "Level 2", "Level 2"},
        {"empty space again", [&] { events->SetSelectedGameObject(nullptr); }, "none", "Level 2"},
        {"told no object", [&] { keyboard->SetNextSelectedGameobject(nullptr); }, "Level 2", "Level 2"},
        {"told the locked entry", [&] { keyboard->SetNextSelectedGameobject(Object("Level 3")); }, "Level 3",
         "Level 3"},
        // The remembered element is gone: nothing to put back, and nothing that reads a dead element.
        {"the focused entry destroyed", [&] { world.Destroy(*Object("Level 3")); }, "none", "none"},
        {"empty space once more", [&] { events->SetSelectedGameObject(nullptr); }, "none", "none"},
        {"a button selected", [&] { Object("closeLevelSelect")->GetComponent<Button>()->Select(); }, "closeLevelSelect",
         "closeLevelSelect"},
        {"empty space after it", [&] { events->SetSelectedGameObject(nullptr); }, "none", "closeLevelSelect"},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        m.act();
        // Has to be read before Step, since the next frame already puts lost focus back.
        EXPECT_EQ(FocusName(), m.now);
        Step();
        EXPECT_EQ(FocusName(), m.nextFrame);
    }
}

TEST_F(KeyboardFocusTest, TheNavigationMovesFocusAQuarterSecondLaterAndTheKeeperHoldsIt)
{
    auto* navigation = world.FindObjectOfType<MenuNavigationController>();
    navigation->ChangeSelectedGameobject(Object("FromMainMenuToOptionsMenu"));
    // The two waits bracket the delay: nothing has focus after 0.2 seconds, and the target has it
    // after 0.3.
    Advance(0.2);
    EXPECT_EQ(FocusName(), "none");
    Advance(0.1);
    EXPECT_EQ(FocusName(), "FromMainMenuToOptionsMenu");
    // Losing the focus again shows that the keeper remembered the element the navigation chose.
    events->SetSelectedGameObject(nullptr);
    Step();
    EXPECT_EQ(FocusName(), "FromMainMenuToOptionsMenu");
}

// Two focus moves asked for within the delay both happen, each its quarter second after it was asked, in order.
TEST_F(KeyboardFocusTest, TwoFocusMovesCloseTogetherBothTakeEffectInOrder)
{
    auto* navigation = world.FindObjectOfType<MenuNavigationController>();
    navigation->ChangeSelectedGameobject(Object("FromMainMenuToOptionsMenu"));
    Advance(0.1);
    navigation->ChangeSelectedGameobject(Object("FromMainMenuToCharMenu"));
    Advance(0.17);
    EXPECT_EQ(FocusName(), "FromMainMenuToOptionsMenu");
    Advance(0.1);
    EXPECT_EQ(FocusName(), "FromMainMenuToCharMenu");
}

// The arrows move the focus on the menu as drawn, the keeper follows each move, and focus lost afterwards comes
// back to where the arrows left it; Return presses it.
TEST_F(KeyboardFocusTest, TheKeeperRestoresTheFocusTheArrowsMovedAndReturnPressesIt)
{
    auto press = [&](Key key) {
        Input::Of(world).PressKey(key);
        Step();
    };
    press(Key::DownArrow);
    EXPECT_EQ(FocusName(), "FromMainMenuToStartMenu");
    press(Key::UpArrow);
    EXPECT_EQ(FocusName(), "newGame");
    events->SetSelectedGameObject(nullptr);
    Step();
    EXPECT_EQ(FocusName(), "newGame");
    press(Key::Return);
    EXPECT_EQ(FocusName(), "Level 1") << "Play opened the level list, which focuses its first entry";
    press(Key::RightArrow);
    EXPECT_EQ(FocusName(), "Level 2");
}

} // namespace
} // namespace dz
