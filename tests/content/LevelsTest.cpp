/*
 * Loads the battle royale and the campaign and checks that the objects listed in the tables exist
 * and carry the component named beside them. Each test enters its level once, then puts the shared
 * table and the level's own table through the same check. That check walks the object tree from
 * the world's roots and counts matches, so a duplicate name fails as surely as a missing one.
 * Entering must come first, since the rows describe a built level and not the loading scene.
 */
#include "content/BuildList.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "shared/PrefKeys.hpp"
#include "support/WorldFixture.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace dz::content {
namespace {

// What an outside reader of a level relies on: the README's controls, the autoplay player's lookups and the
// objects the program's tests and timelines are read by. A renamed or missing object breaks scripts silently
// (a wait gives up, a click is a script error), so each name must exist exactly once and carry its part.
enum class Part { Any, Button, Slider, Text };

// Names are compared whole and with case, so a spelling such as TimeZome has to match the built
// object letter for letter.
struct NamedObject {
    std::string_view name;
    Part part;
};

// Both tests run these rows, so an object that only one level builds belongs in that level's own
// table.
constexpr NamedObject kBothLevels[] = {
    {"GameManager", Part::Any},
    {"Player", Part::Any},
    {"HUD", Part::Any},
    {"FireButton", Part::Button},
    {"ReloadButton", Part::Button},
    {"PickUpButton", Part::Button},
    {"ObjectiveButton", Part::Button},
    {"Popup", Part::Any},
    {"Fader", Part::Any},
    {"ScreenFader", Part::Any},
    {"GameOverView", Part::Any},
    {"Pistol", Part::Any},
    {"Rifle", Part::Any},
    {"Shotgun", Part::Any},
    {"Grenade", Part::Any},
    {"WeaponSpawner", Part::Any},
};

// A numbered family is sampled, not listed in full: DropPoint1 and DropPoint6 are looked up, the
// points between them are not.
constexpr NamedObject kBattleRoyale[] = {
    {"SkyDiver", Part::Any},
    {"JumpButton", Part::Button},
    {"ParachuteButton", Part::Button},
    {"UpDownSlider", Part::Slider},
    {"SafeAreas", Part::Any},
    {"SafeZone", Part::Any},
    {"DangerZone", Part::Any},
    {"WaitTimeText", Part::Text},
    {"TimeZome", Part::Any},
    {"Helicopter", Part::Any},
    {"EnemySpawner", Part::Any},
    {"AmmoSpawner", Part::Any},
    {"HealthSpawner", Part::Any},
    {"Drone", Part::Any},
    {"DropPoint1", Part::Any},
    {"DropPoint6", Part::Any},
    {"EnemySpawnPoint1", Part::Any},
    {"EnemySpawnPoint20", Part::Any},
    {"DroneTarget", Part::Any},
    {"lootbox", Part::Any},
    {"LootBoxScreen", Part::Any},
    {"btn_OpenBox", Part::Button},
    {"btn_WatchVideo", Part::Button},
    {"btn_Cancel", Part::Button},
    {"btn_CollectReward", Part::Button},
    {"btn_OK", Part::Button},
    {"pnl_WatchVideo", Part::Any},
    {"pnl_CollectReward", Part::Any},
    {"pnl_NoVideo", Part::Any},
    {"img_Prize", Part::Any},
    {"GameConfiguration", Part::Any},
};

constexpr NamedObject kCampaign[] = {
    {"Objective1", Part::Any},  {"Objective5", Part::Any},  {"Route1", Part::Any},
    {"EnemyGroup1", Part::Any}, {"EnemyGroup5", Part::Any},
};

// Matches are appended and the list is never cleared, so calls for several roots add up in one
// count. The walk goes on below a match, which lets it find a second object of the same name
// nested under the first.
void Collect(GameObject& object, std::string_view name, std::vector<GameObject*>& found)
{
    if (object.Name() == name) {
        found.push_back(&object);
    }
    for (GameObject* child : object.Children()) {
        Collect(*child, name, found);
    }
}

class LevelsTest : public test::WorldFixture {
  protected:
    // Enters the level as the program does, through the loading scene, and stops on its first frame.
    void Enter(std::string_view gameMode, std::string_view scene)
    {
        RegisterScenes(world);
        // Both preferences are written before the load because the call below names only the
        // loading scene; the level to go on to is passed through the store.
        world.Prefs().SetString(keys::kGameMode, gameMode);
        world.Prefs().SetString(keys::kSceneToLoad, scene);
        world.Scenes().LoadScene(std::string(scenes::kLoadingScreen));
        ASSERT_TRUE(AdvanceUntil([&] { return world.Scenes().ActiveSceneName() == scene; }, 10.0)) << scene;
        Step();
    }

    void ExpectNamed(const NamedObject& expected)
    {
        SCOPED_TRACE(std::string(expected.name));
        std::vector<GameObject*> found;
        for (GameObject* root : world.Roots()) {
            Collect(*root, expected.name, found);
        }
        // A failed count returns from this function alone, so the caller's loop still reports on
        // the remaining rows. Past this line the list holds exactly one object, which makes
        // front() valid.
        ASSERT_EQ(found.size(), 1u) << "a script or the autoplay player finds this object by name";
        GameObject& object = *found.front();
        switch (expected.part) {
        case Part::Any: break;
        case Part::Button: EXPECT_NE(object.GetComponent<Button>(), nullptr); break;
        case Part::Slider: EXPECT_NE(object.GetComponent<Slider>(), nullptr); break;
        case Part::Text: EXPECT_NE(object.GetComponent<Text>(), nullptr); break;
        }
    }
};

TEST_F(LevelsTest, TheBattleRoyaleHasEveryObjectItsReadersFindByName)
{
    Enter(keys::kBattleRoyaleMode, scenes::kBattleRoyale);
    for (const NamedObject& o : kBothLevels) {
        ExpectNamed(o);
    }
    for (const NamedObject& o : kBattleRoyale) {
        ExpectNamed(o);
    }
}

TEST_F(LevelsTest, TheCampaignHasEveryObjectItsReadersFindByName)
{
    Enter(keys::kCampaignMode, scenes::kCampaign);
    for (const NamedObject& o : kBothLevels) {
        ExpectNamed(o);
    }
    for (const NamedObject& o : kCampaign) {
        ExpectNamed(o);
    }
    // Passing true widens the search to inactive objects, so a diver that is merely hidden fails
    // this too.
    EXPECT_EQ(world.Find("SkyDiver", true), nullptr) << "the campaign starts on the ground";
}

} // namespace
} // namespace dz::content
