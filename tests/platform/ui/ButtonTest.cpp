/*
 * Checks when a click on a button reaches its listeners, and how selecting it moves the focus. The
 * fixture builds a button under two nested canvas groups and counts clicks through a run-time
 * listener. The tests then change the button, the groups or the objects above it and compare that
 * count with the click events on the timeline, so a blocked click must leave no trace in either.
 */
#include "platform/ui/Button.hpp"
#include "platform/render/EventSystem.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "support/WorldFixture.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace dz {
namespace {

class ButtonTest : public test::WorldFixture {
  protected:
    // Canvas / Panel / OkButton, with a canvas group on the canvas and on the panel.
    ButtonTest()
        : canvas(world.CreateGameObject("Canvas")), panel(world.CreateGameObject("Panel", &canvas)),
          object(world.CreateGameObject("OkButton", &panel)), outer(canvas.AddComponent<CanvasGroup>()),
          inner(panel.AddComponent<CanvasGroup>()), button(object.AddComponent<Button>())
    {
        button.onClick.AddListener([this] { ++clicks; });
    }

    // These references are initialised in the order declared here, and later ones use earlier
    // ones: panel needs canvas, and button needs object. Keep that order when adding members.
    GameObject& canvas;
    GameObject& panel;
    GameObject& object;
    CanvasGroup& outer;
    CanvasGroup& inner;
    Button& button;
    int clicks = 0;
};

TEST_F(ButtonTest, RemoveAllListenersClearsRunTimeOnesAndKeepsTheScenesWiring)
{
    std::string order;
    button.onClick.AddPersistentListener([&] { order += "scene,"; });
    button.onClick.AddListener([&] { order += "popup,"; });

    EXPECT_TRUE(button.Click());
    EXPECT_EQ(order, "scene,popup,");
    EXPECT_EQ(clicks, 1);

    button.onClick.RemoveAllListeners();
    order.clear();
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(order, "scene,");
    // Still 1, because the fixture's own counting listener was a run-time one and went with the
    // rest.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Events("click").size(), 2u);
    EXPECT_NE(Events("click")[0].find("\"obj\":\"OkButton\""), std::string::npos);
}

TEST_F(ButtonTest, ClicksOnlyWhenItAndEveryGroupAboveLetIt)
{
    struct Case {
        const char* name;
        // The cases capture the fixture, so they need std::function and not a plain function
        // pointer.
        std::function<void()> block;
    };
    const Case cases[] = {
        {"button not interactable", [this] { button.interactable = false; }},
        {"panel group not interactable", [this] { inner.interactable = false; }},
        {"canvas group two levels up not interactable", [this] { outer.interactable = false; }},
        {"button disabled", [this] { button.SetEnabled(false); }},
        {"parent inactive", [this] { panel.SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One condition at a time is broken, so each must be enough to block the click by itself.
        c.block();
        EXPECT_FALSE(button.IsInteractable());
        EXPECT_FALSE(button.Click());
        EXPECT_EQ(clicks, 0);
        EXPECT_TRUE(Events("click").empty());
        // Undo everything for the next case.
        button.interactable = true;
        inner.interactable = true;
        outer.interactable = true;
        button.SetEnabled(true);
        panel.SetActive(true);
    }
    // A disabled group stops nothing.
    inner.interactable = false;
    // The group still says it is not interactable, but once disabled it no longer counts.
    inner.SetEnabled(false);
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, SelectGivesTheButtonTheFocusOfTheEventSystem)
{
    EventSystem& events = world.CreateGameObject("EventSystem").AddComponent<EventSystem>();
    button.Select();
    EXPECT_EQ(events.CurrentSelectedGameObject(), &object);
    world.Destroy(object);
    // No frame has run since Destroy, so the focus must read as none at once.
    EXPECT_EQ(events.CurrentSelectedGameObject(), nullptr) << "focus on a destroyed element reads as none";
    events.SetSelectedGameObject(nullptr);
    // The single event is the one from Select; neither the destruction nor the clearing adds
    // another.
    ASSERT_EQ(Events("select").size(), 1u) << "clearing focus that already reads as none changes nothing";
}

} // namespace
} // namespace dz
