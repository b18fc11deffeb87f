#include "shared/PrefKeys.hpp"
#include "content/BuildList.hpp"
#include "match/myGameManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Button.hpp"
#include "skydive/SkyDiver.hpp"
#include "support/WorldFixture.hpp"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <gtest/gtest.h>
#include <string>

namespace dz {
namespace {

// The battle royale as the program plays it, with the manager's drop-point list cut down to one point, so that
// each case rides to that point whatever the seed would have picked. The seed only picks the drop point, so
// the six cases cover every seed.
class DropPointTest : public test::WorldFixture, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override
    {
        content::RegisterScenes(world);
        world.Prefs().SetString(keys::kGameMode, keys::kBattleRoyaleMode);
        world.Scenes().LoadScene(std::string(scenes::kBattleRoyale));
        Step();
        myGameManager* manager = myGameManager::Instance(world).Get();
        ASSERT_NE(manager, nullptr);
        std::string name = "DropPoint" + std::to_string(GetParam());
        GameObject* drop = world.Find(name, true);
        ASSERT_NE(drop, nullptr) << name;
        manager->pos_AvailableHeliCopter = {Ref<GameObject>(*drop)};
    }

    bool Click(const char* name)
    {
        GameObject* o = world.Find(name);
        Button* button = o != nullptr ? o->GetComponent<Button>() : nullptr;
        return button != nullptr && button->Click();
    }
    bool Active(const char* name) const { return world.Find(name) != nullptr; }
};

constexpr double kMaxDescentSeconds = 150.0;
constexpr float kMaxDistanceFromCentre = 100.0f;

TEST_P(DropPointTest, AnUnsteeredParachuteAtTheDefaultDescentLandsOnTheMapAndHandsOver)
{
    ASSERT_TRUE(AdvanceUntil([&] { return Active("JumpButton"); }, 200.0)) << "the jump is offered";
    SkyDiver* diver = SkyDiver::Instance(world);
    ASSERT_NE(diver, nullptr);
    ASSERT_TRUE(Click("JumpButton"));
    Advance(3.0);
    ASSERT_TRUE(Click("ParachuteButton"));
    double opened = Now();
    EXPECT_FLOAT_EQ(diver->verticalSpeed, 1.4f);

    ASSERT_TRUE(AdvanceUntil([&] { return diver->currentState == SkyDiver::States::Land; }, 400.0))
        << "still in the air " << Now() - opened << " s after the parachute opened";
    double landed = Now();
    glm::vec3 at = diver->transform().Position();
    EXPECT_TRUE(diver->isFocusOn) << "a parachute landing";
    // Today the six land 63 to 122 s after the parachute opens and within about 50 of the centre; the bounds
    // leave room for retuning the level while still asking for a landing well inside the 400 x 400 ground.
    EXPECT_LT(landed - opened, kMaxDescentSeconds);
    EXPECT_LT(glm::length(glm::vec2(at.x, at.z)), kMaxDistanceFromCentre);
    EXPECT_NEAR(at.y, 0.0f, 0.5f) << "on the ground, not on a roof or below the floor";

    ASSERT_TRUE(AdvanceUntil([&] { return Active("Player"); }, 3.0));
    EXPECT_NEAR(Now() - landed, 2.0, 0.05) << "hand-over 2 s after touch-down";
}

INSTANTIATE_TEST_SUITE_P(SixDropPoints, DropPointTest, ::testing::Range(1, 7));

} // namespace
} // namespace dz
