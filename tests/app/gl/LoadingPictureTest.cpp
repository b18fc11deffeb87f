#include "content/BuildList.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "shared/PrefKeys.hpp"
#include "support/gl/RendererFixture.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz {
namespace {

class LoadingPictureTest : public test::RendererFixture<640, 360> {
  protected:
    // The loading screen while it loads the scene.
    RgbImage WhileLoading(std::string_view scene)
    {
        world.Prefs().SetString(keys::kSceneToLoad, scene);
        world.Scenes().LoadScene(std::string(scenes::kLoadingScreen));
        Step(2);
        EXPECT_EQ(world.Scenes().ActiveSceneName(), scenes::kLoadingScreen);
        return SceneAndUi();
    }
};

// The average colour of the picture above the load's bar, and how many of a grid of samples there differ
// clearly from it: a painted picture has many, a flat stand-in none.
struct Look {
    glm::vec3 mean{0.0f};
    int varied = 0;
};

Look LookOf(const RgbImage& p)
{
    Look look;
    std::vector<glm::vec3> samples;
    for (int y = 4; y < p.Height() * 8 / 10; y += 6) {
        for (int x = 4; x < p.Width(); x += 6) {
            samples.push_back(p.UnitAt(x, y));
            look.mean += samples.back();
        }
    }
    look.mean /= static_cast<float>(samples.size());
    for (glm::vec3 s : samples) {
        look.varied += glm::length(s - look.mean) > 0.15f ? 1 : 0;
    }
    return look;
}

TEST_F(LoadingPictureTest, TheLoadingScreenShowsThePictureOfTheSceneItLoads)
{
    content::RegisterScenes(world);
    Look battleRoyaleLook = LookOf(WhileLoading(scenes::kBattleRoyale));
    Look campaignLook = LookOf(WhileLoading(scenes::kCampaign));
    Look menuLook = LookOf(WhileLoading(scenes::kMainMenu));
    glm::vec3 battleRoyale = battleRoyaleLook.mean;
    glm::vec3 campaign = campaignLook.mean;
    glm::vec3 menu = menuLook.mean;
    for (const Look& seen : {battleRoyaleLook, campaignLook, menuLook}) {
        EXPECT_GT(glm::length(seen.mean - glm::vec3(1.0f)), 0.1f) << "a picture, not an empty white box";
        EXPECT_GT(seen.varied, 100) << "a picture with something in it, not one colour";
    }
    EXPECT_GT(glm::length(battleRoyale - campaign), 0.05f);
    EXPECT_GT(glm::length(battleRoyale - menu), 0.05f) << "a scene without its own picture gets the screen's";
}

} // namespace
} // namespace dz
