/*
 * Builds scenes straight from the build list and checks that the names, tags and animator states
 * published for them are there. One function supplies a row per scene; each test loops over the
 * rows, loads the row's scene into the same world and then queries it. Because the world is shared
 * within a test, preferences set for one row are still stored when the next is built. The first
 * test covers every row, the second only those with a game mode.
 */
#include "content/BuildList.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "shared/PrefKeys.hpp"
#include "shared/names/AdDemo.hpp"
#include "shared/names/BattleRoyale.hpp"
#include "shared/names/Boot.hpp"
#include "shared/names/Campaign.hpp"
#include "shared/names/Consent.hpp"
#include "shared/names/Levels.hpp"
#include "shared/names/LoadingScreen.hpp"
#include "shared/names/Lookup.hpp"
#include "shared/names/Persistent.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dz::content {
namespace {

// Each scene as the build list makes it, with the tables of names it publishes: every name in them must be
// found once the scene is built, or the readers that spell it from the table find nothing.
struct PublishingScene {
    std::string_view scene;
    // Compared with the active scene's index, so reordering the build list fails the test even
    // when every name is found.
    int index;
    // Empty for a scene that is not a level: the preference is then left untouched and the tag
    // test skips the row.
    std::string_view gameMode;
    // Spans only view the name tables, so the tables must outlive the row.
    std::vector<std::span<const std::string_view>> tables;
    // Names made of a prefix and a number from 1: the first of each must be there.
    std::vector<std::span<const std::string_view>> numbered = {};
};

std::vector<PublishingScene> Scenes()
{
    namespace n = names;
    // A row that omits the last list gets an empty one, and no numbered names are looked up for
    // it.
    return {
        {scenes::kBoot, 0, {}, {n::boot::kObjects, n::persistent::kObjects}},
        {scenes::kLoadingScreen, scenes::kLoadingScreenIndex, {}, {n::loading_screen::kObjects}},
        {scenes::kBattleRoyale,
         3,
         keys::kBattleRoyaleMode,
         {n::levels::kObjects, n::battle_royale::kObjects, n::persistent::kObjects},
         {n::levels::kNumbered, n::battle_royale::kNumbered}},
        {scenes::kCampaign,
         4,
         keys::kCampaignMode,
         {n::levels::kObjects, n::campaign::kObjects},
         {n::levels::kNumbered, n::campaign::kNumbered}},
        {scenes::kConsent, 5, {}, {n::consent::kObjects, n::persistent::kObjects}},
        {scenes::kAdDemo, 6, {}, {n::ad_demo::kObjects}},
    };
}

// Checks the object before its children and stops at the first hit, since presence is all that is
// asked, not a count.
bool AnyTagged(GameObject& object, std::string_view tag)
{
    if (object.CompareTag(tag)) {
        return true;
    }
    for (GameObject* child : object.Children()) {
        if (AnyTagged(*child, tag)) {
            return true;
        }
    }
    return false;
}

class PublishedNamesTest : public test::WorldFixture {
  protected:
    void Build(const PublishingScene& s)
    {
        RegisterScenes(world);
        // The mode is stored before the load so that it is already in place while the level is
        // being built.
        if (!s.gameMode.empty()) {
            world.Prefs().SetString(keys::kGameMode, s.gameMode);
        }
        world.Scenes().LoadScene(s.scene);
        Step();
    }
    bool Tagged(std::string_view tag)
    {
        for (GameObject* root : world.Roots()) {
            if (AnyTagged(*root, tag)) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(PublishedNamesTest, EveryNameASceneTablePublishesIsFoundOnceTheSceneIsBuilt)
{
    for (const PublishingScene& s : Scenes()) {
        SCOPED_TRACE(std::string(s.scene));
        Build(s);
        // Fatal on purpose: with another scene active, the lookups below would report on the wrong
        // objects. It ends the whole test, so later rows are not tried.
        ASSERT_EQ(world.Scenes().ActiveSceneName(), s.scene);
        EXPECT_EQ(world.Scenes().ActiveSceneIndex(), s.index) << "the scene's place in the build list";
        for (std::span<const std::string_view> table : s.tables) {
            for (std::string_view name : table) {
                // Not fatal, so a single run lists every missing name.
                EXPECT_NE(names::Lookup(world, s.scene, name), nullptr) << name;
            }
        }
        for (std::span<const std::string_view> prefixes : s.numbered) {
            for (std::string_view prefix : prefixes) {
                // A prefix such as DropPoint would be looked up as DropPoint1; higher numbers are
                // not asked for.
                std::string first = std::string(prefix) + "1";
                EXPECT_NE(names::Lookup(world, s.scene, first), nullptr) << first;
            }
        }
    }
}

TEST_F(PublishedNamesTest, TheLevelsCarryTheTagsAndViewStatesGameCodeAsksFor)
{
    for (const PublishingScene& s : Scenes()) {
        if (s.gameMode.empty()) {
            continue;
        }
        SCOPED_TRACE(std::string(s.scene));
        Build(s);
        EXPECT_TRUE(Tagged(names::levels::kPlayerTag));
        GameObject* views = names::Lookup(world, s.scene, names::levels::kUIController);
        ASSERT_NE(views, nullptr);
        auto* animator = views->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        for (std::string_view state : names::levels::kStates) {
            EXPECT_NE(animator->FindState(state), nullptr) << state;
        }
        // The zone tags are required of this level alone; nothing is asserted about them in the
        // campaign.
        if (s.scene == scenes::kBattleRoyale) {
            EXPECT_TRUE(Tagged(names::battle_royale::kSafeZoneTag));
            EXPECT_TRUE(Tagged(names::battle_royale::kDangerZoneTag));
        }
    }
}

} // namespace
} // namespace dz::content
