/*
 * Turns a simulated finger press into a gtest result: the overload by name looks the object up and
 * hands it to the other, which calls Tap.
 */
#include "support/Finger.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/UiTap.hpp"

namespace dz::test {

::testing::AssertionResult Tapped(World& world, std::string_view name)
{
    GameObject* object = world.Find(name);
    if (object == nullptr) {
        return ::testing::AssertionFailure() << "no active object named '" << name << "'";
    }
    return Tapped(world, *object);
}

::testing::AssertionResult Tapped(World& world, GameObject& object)
{
    // Tap's explanation goes into the failure message after the object's name.
    std::string why;
    if (!Tap(world, object, why)) {
        return ::testing::AssertionFailure() << "tap " << object.Name() << ": " << why;
    }
    return ::testing::AssertionSuccess();
}

} // namespace dz::test
