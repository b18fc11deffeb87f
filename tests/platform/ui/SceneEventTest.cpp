/*
 * Tests the listener lists of an event: the order of calls, removal by id or all at once, and
 * changes made by a listener while the event is being invoked. Persistent listeners are kept apart
 * from run-time ones, run before them and survive RemoveAllListeners. The last test covers
 * listeners bound to a component, which must fall silent once the component is destroyed.
 */
#include "platform/ui/SceneEvent.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz {
namespace {

TEST(SceneEventTest, PersistentListenersRunFirstAndRemoveAllLeavesThem)
{
    SceneEvent<int> event;
    std::vector<std::string> calls;
    event.AddListener([&](int v) { calls.push_back("runtime " + std::to_string(v)); });
    // Added second but called first, since persistent listeners go ahead of run-time ones whatever
    // the order of adding.
    event.AddPersistentListener([&](int v) { calls.push_back("scene " + std::to_string(v)); });
    // A listener without parameters is accepted too and is called without the event's argument.
    event.AddListener([&] { calls.push_back("no-args"); });

    event.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"scene 7", "runtime 7", "no-args"}));

    calls.clear();
    event.RemoveAllListeners();
    event.Invoke(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"scene 8"}));
    EXPECT_EQ(event.ListenerCount(), 0u);
    EXPECT_EQ(event.PersistentListenerCount(), 1u);
}

TEST(SceneEventTest, RemoveListenerTakesOnlyThatOne)
{
    SceneEvent<> event;
    std::string calls;
    ListenerId a = event.AddListener([&] { calls += "a"; });
    event.AddListener([&] { calls += "b"; });
    EXPECT_TRUE(event.RemoveListener(a));
    // An id works once: removing it again, like removing an id that was not handed out here,
    // returns false and leaves the other listener alone.
    EXPECT_FALSE(event.RemoveListener(a));
    EXPECT_FALSE(event.RemoveListener(9999));
    event.Invoke();
    EXPECT_EQ(calls, "b");
}

// A popup's accept listener runs its action and then dismisses the popup, which clears the listeners of the
// very button being clicked, and the action may open the next popup, which adds new ones.
TEST(SceneEventTest, ListenersMayClearAndRefillTheListWhileItRuns)
{
    SceneEvent<> event;
    std::string calls;
    event.AddListener([&] {
        calls += "first";
        // This removes the running listener and the "+second" one still waiting for its turn, so
        // the first Invoke yields "first" alone and "+next" is heard on the second.
        event.RemoveAllListeners();
        event.AddListener([&] { calls += "+next"; });
    });
    event.AddListener([&] { calls += "+second"; });

    event.Invoke();
    EXPECT_EQ(calls, "first") << "a listener removed before its turn does not run; one added waits";
    EXPECT_EQ(event.ListenerCount(), 1u);

    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, "+next");
}

TEST(SceneEventTest, AListenerThatRemovesItselfRunsToItsEnd)
{
    SceneEvent<> event;
    std::string tail = "captured text that lives in the listener";
    std::string seen;
    // The id is known only after AddListener returns, so the closure holds a reference to this
    // variable and reads it when it runs.
    ListenerId self = 0;
    self = event.AddListener([&event, &self, &seen, tail] {
        event.RemoveListener(self);
        seen = tail; // the closure must still be alive here
    });
    event.Invoke();
    EXPECT_EQ(seen, tail);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

class Target : public Component {
  public:
    void Hit(int by) { hits += by; }
    int hits = 0;
};

class BindRefTest : public test::WorldFixture {};

TEST_F(BindRefTest, ABoundListenerDoesNothingOnceItsTargetIsDestroyed)
{
    Target& target = world.CreateGameObject("Target").AddComponent<Target>();
    SceneEvent<> event;
    event.AddPersistentListener(BindRef(target, &Target::Hit, 2));
    event.Invoke();
    EXPECT_EQ(target.hits, 2);

    // Until the next Step the object's memory remains, so hits may still be read here; after the
    // Step target must not be touched.
    world.Destroy(target.gameObject());
    event.Invoke();
    EXPECT_EQ(target.hits, 2) << "a destroyed target reads as absent at once";
    Step();
    event.Invoke(); // its memory is freed now; the sanitizer build catches any touch
}

} // namespace
} // namespace dz
