#include "content/BuildList.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "shared/PrefKeys.hpp"
#include "shared/names/MainMenu.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <string>

namespace dz {
namespace {

namespace menu = names::main_menu;

// The menu's published names are what its controllers, the autoplay player and scripts find it by: each one must
// be an object, or a state of the menu's animator, of the menu as built.
class MenuScenesTest : public test::WorldFixture {
  protected:
    void SetUp() override
    {
        content::RegisterScenes(world);
        world.Scenes().LoadScene(std::string(scenes::kMainMenu));
        Step(2);
    }
};

TEST_F(MenuScenesTest, EveryPublishedObjectIsBuilt)
{
    for (std::string_view name : menu::kObjects) {
        EXPECT_NE(world.Find(name, true), nullptr) << "the menu has no object \"" << name << "\"";
    }
    // The level list names its entries once it has made them.
    EXPECT_NE(world.Find(menu::kFirstLevelEntry, true), nullptr);
}

TEST_F(MenuScenesTest, EveryPublishedStateIsOnTheMenusAnimator)
{
    GameObject* root = world.Find(menu::kMainMenu);
    ASSERT_NE(root, nullptr);
    const auto* animator = root->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    for (std::string_view state : menu::kStates) {
        EXPECT_NE(animator->FindState(state), nullptr) << "the menu's animator has no state \"" << state << "\"";
    }
    // The fader plays its own, on its own animator.
    GameObject* fader = world.Find(menu::kFader, true);
    ASSERT_NE(fader, nullptr);
    const auto* fade = fader->GetComponent<Animator>();
    ASSERT_NE(fade, nullptr);
    EXPECT_NE(fade->FindState(menu::kFaderInState), nullptr);
}

} // namespace
} // namespace dz
