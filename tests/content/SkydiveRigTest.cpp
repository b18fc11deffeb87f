#include "content/BuildList.hpp"
#include "match/myGameManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/render/SceneView.hpp"
#include "platform/ui/Button.hpp"
#include "shared/PrefKeys.hpp"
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

// The helicopter turns to face where it flies; the model must have its nose that way and its tail boom and tail
// rotor behind, or it is seen to fly tail first the whole ride.
class HelicopterModelTest : public test::WorldFixture {};

TEST_F(HelicopterModelTest, FliesNoseFirstWithItsTailBehind)
{
    content::RegisterScenes(world);
    world.Prefs().SetString(keys::kGameMode, keys::kBattleRoyaleMode);
    world.Scenes().LoadScene(std::string(scenes::kBattleRoyale));
    Step();
    GameObject* heli = world.Find("Helicopter", true);
    ASSERT_NE(heli, nullptr);
    auto shapeCentre = [&](const char* name) {
        GameObject* part = world.Find(name, true);
        EXPECT_NE(part, nullptr) << name;
        const ShapeRenderer* look = part != nullptr ? part->GetComponent<ShapeRenderer>() : nullptr;
        EXPECT_NE(look, nullptr) << name;
        return look != nullptr ? part->transform().TransformPoint(look->center) : glm::vec3(0.0f);
    };
    // Well into the cruise, past the climb from the pad.
    Advance(15.0);
    glm::vec3 before = heli->transform().Position();
    Advance(1.0);
    glm::vec3 after = heli->transform().Position();
    glm::vec2 travel(after.x - before.x, after.z - before.z);
    ASSERT_GT(glm::length(travel), 1.0f) << "the helicopter is flying";
    travel = glm::normalize(travel);
    for (const char* rear : {"TailBoom", "TailRotor"}) {
        SCOPED_TRACE(rear);
        glm::vec3 offset = shapeCentre(rear) - after;
        EXPECT_LT(glm::dot(glm::vec2(offset.x, offset.z), travel), -3.0f) << "behind the cabin";
    }
}

} // namespace
} // namespace dz
