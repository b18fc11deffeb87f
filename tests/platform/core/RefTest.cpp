/*
 * Checks that a Ref reads as empty from the moment its target is destroyed, although the World
 * finishes the removal in a later step. It must stay empty when new objects are made afterwards,
 * and even when the whole World is gone.
 */
#include "platform/core/Ref.hpp"
#include "platform/core/World.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace dz {
namespace {

class Marker : public Component {};

class RefTest : public test::WorldFixture {};

TEST_F(RefTest, EmptyTheMomentItsTargetIsDestroyedAndAfterTheSlotIsReused)
{
    GameObject& first = world.CreateGameObject("First");
    Marker& marker = first.AddComponent<Marker>();
    Ref<GameObject> objectRef(first);
    Ref<Marker> componentRef(marker);
    // A reference to a derived component converts to one of its base and follows the same target.
    Ref<Component> baseRef = componentRef;
    EXPECT_EQ(objectRef.Get(), &first);
    EXPECT_EQ(baseRef.Get(), &marker);

    world.Destroy(first);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(baseRef);
    Step();

    // New objects take the freed slots; the old references must not see them.
    for (int i = 0; i < 4; ++i) {
        world.CreateGameObject("Reuse").AddComponent<Marker>();
    }
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_EQ(componentRef.Get(), nullptr);
    EXPECT_FALSE(Ref<GameObject>(nullptr));
}

TEST_F(RefTest, AComponentDestroyedAloneLeavesItsObject)
{
    GameObject& o = world.CreateGameObject("O");
    Marker& m = o.AddComponent<Marker>();
    Ref<Marker> ref(m);
    // The component is hidden from GetComponent at once; the object's own list is checked only
    // after the step.
    world.Destroy(m);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
    Step();
    EXPECT_TRUE(o.Components().empty());
}

TEST(RefAcrossWorlds, AReferenceThatOutlivesItsWorldReadsAsEmpty)
{
    Ref<GameObject> stale;
    {
        World first;
        stale = &first.CreateGameObject("Gone");
    }
    // New objects here may land where the old ones were, and the stale reference must not take
    // them for its target.
    World second;
    second.CreateGameObject("Fresh");
    EXPECT_EQ(stale.Get(), nullptr);
}

} // namespace
} // namespace dz
