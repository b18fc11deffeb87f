/*
 * Checks finding a scene object by name: a hit returns it without an error line, a miss returns
 * null and logs one.
 */
#include "shared/names/Lookup.hpp"

#include "platform/core/GameObject.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>

namespace dz::names {
namespace {

class LookupTest : public test::WorldFixture {};

TEST_F(LookupTest, FindsAPublishedObjectAlsoWhenItIsHidden)
{
    GameObject& parent = world.CreateGameObject("Views");
    GameObject& view = world.CreateGameObject("PauseMenu", &parent);
    // Hides the view through its parent; its own active flag is not touched.
    parent.SetActive(false);
    EXPECT_EQ(Lookup(world, "SomeLevel", "PauseMenu"), &view);
    for (const LogLine& line : GetLog().Lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

TEST_F(LookupTest, AMissIsAnErrorLineNamingTheSceneAndTheObject)
{
    world.CreateGameObject("PauseMenu");
    // One letter too many is a miss, so names must match in full.
    EXPECT_EQ(Lookup(world, "SomeLevel", "PauseMenuu"), nullptr);
    ASSERT_FALSE(GetLog().Lines().empty());
    const LogLine& line = GetLog().Lines().back();
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_EQ(line.text, "Scene \"SomeLevel\" has no object named \"PauseMenuu\"");
}

} // namespace
} // namespace dz::names
