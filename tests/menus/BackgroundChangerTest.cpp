/*
 * Checks how the menu background picks its first picture and steps through the rest on each click.
 * Most of the work runs on a hand-built object: Make fills in the fields, one Step wakes it, and
 * the tests then call OnClick and read the sprite name back from the renderer. The last test uses
 * the real main menu instead, in a fresh World per seed, and clicks through the menu's own button.
 */
#include "menus/BackgroundChanger.hpp"
#include "content/BuildList.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "shared/PrefKeys.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace dz {
namespace {

class BackgroundChangerTest : public test::WorldFixture {
  protected:
    // A background of count pictures "p0", "p1", ..., woken with the designer's start values.
    BackgroundChanger& Make(int count, int currentImage, bool startRandom)
    {
        GameObject& object = world.CreateGameObject("Background");
        auto& renderer = object.AddComponent<SpriteRenderer>();
        auto& changer = object.AddComponent<BackgroundChanger>();
        changer.backGround = renderer;
        for (int i = 0; i < count; ++i) {
            // The name carries the index, so a shown "p2" tells the tests that element 2 is on
            // screen.
            changer.imagesAvailable.push_back(Sprite::Create("p" + std::to_string(i)));
        }
        changer.currentImage = currentImage;
        changer.startRandom = startRandom;
        // The pictures, the start index and the random flag must all be set before this step, as
        // the tests expect the start picture and maxSize to be settled right after it.
        Step();
        return changer;
    }
    static std::string Shown(const BackgroundChanger& changer) { return changer.backGround.Get()->sprite.Name(); }
};

TEST_F(BackgroundChangerTest, EachClickStepsToTheNextPictureAndWrapsFromTheLast)
{
    struct Case {
        int count;
        int currentImage;
        const char* first;
        std::vector<std::string> clicks;
    };
    const Case cases[] = {
        {3, 0, "p0", {"p1", "p2", "p0"}},
        {3, 2, "p2", {"p0", "p1"}},
        {1, 0, "p0", {"p0", "p0"}},
        // A start value that names no picture is a designer slip: the first picture, and the clicks go on from it.
        {3, 5, "p0", {"p1", "p2", "p0"}},
        {3, -1, "p0", {"p1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " pictures from " << c.currentImage);
        BackgroundChanger& changer = Make(c.count, c.currentImage, false);
        // maxSize is the last valid index and not the number of pictures: three pictures give 2, a
        // single one gives 0.
        EXPECT_EQ(changer.maxSize, c.count - 1);
        EXPECT_EQ(Shown(changer), c.first);
        for (const std::string& next : c.clicks) {
            changer.OnClick();
            EXPECT_EQ(Shown(changer), next);
            EXPECT_GE(changer.currentImage, 0);
            EXPECT_LE(changer.currentImage, changer.maxSize);
        }
        // The next case makes another object called "Background", so this one is removed first.
        world.Destroy(changer.gameObject());
        Step();
    }
}

TEST_F(BackgroundChangerTest, WithoutPicturesItSaysSoAndClicksChangeNothing)
{
    BackgroundChanger& changer = Make(0, 0, true);
    EXPECT_TRUE(GetLog().Contains("The menu background has no pictures"));
    changer.OnClick();
    EXPECT_FALSE(changer.backGround.Get()->sprite.IsValid());
}

// The menu's own background starts on a random picture, yet its first click always continues from the
// designer's start picture, not from the one drawn.
TEST_F(BackgroundChangerTest, TheMenusRandomStartLeavesTheClicksGoingOnFromTheStartPicture)
{
    // Collects the distinct start pictures over the eight seeds. A single name at the end would
    // mean that the seed has no influence on the start.
    std::set<std::string> firsts;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        WorldOptions options = WorldOptions::Quiet();
        options.seed = seed;
        World menu(options);
        menu.Prefs().SetInt(keys::kRate, 1);
        content::RegisterScenes(menu);
        menu.Scenes().LoadScene(std::string(scenes::kMainMenu));
        menu.Tick(kFrame);
        menu.Tick(kFrame);
        GameObject* background = menu.Find("Background");
        ASSERT_NE(background, nullptr);
        const Sprite& shown = background->GetComponent<SpriteRenderer>()->sprite;
        ASSERT_TRUE(shown.IsValid());
        firsts.insert(shown.Name());
        // The same three names are expected for every seed. Clicks that went on from the drawn
        // picture would give a sequence that changes with the seed.
        for (const char* next : {"menu_background_harbour", "menu_background_storm", "menu_background_dusk"}) {
            ASSERT_TRUE(menu.Find("OnClick")->GetComponent<Button>()->Click());
            EXPECT_EQ(background->GetComponent<SpriteRenderer>()->sprite.Name(), next);
        }
    }
    EXPECT_GT(firsts.size(), 1u) << "the start picture is drawn, not fixed";
}

} // namespace
} // namespace dz
