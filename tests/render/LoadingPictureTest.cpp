/*
 * Checks that the loading screen's picture depends on the scene about to be loaded. The scene's
 * name goes into the preferences, the loading screen is loaded and drawn, and the colour of the
 * middle pixel is compared from scene to scene.
 */
#include "shared/PrefKeys.hpp"
#include "content/BuildList.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "render/RendererFixture.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <string>

namespace dz {
namespace {

class LoadingPictureTest : public test::RendererFixture<640, 360> {
  protected:
    // The middle of the loading screen while it loads the scene.
    glm::vec3 MiddleWhileLoading(std::string_view scene)
    {
        world.Prefs().SetString(keys::kSceneToLoad, scene);
        world.Scenes().LoadScene(std::string(scenes::kLoadingScreen));
        Step(2);
        // Guards the sample: were the next scene already active after these two frames, the pixel
        // would be taken from the wrong screen.
        EXPECT_EQ(world.Scenes().ActiveSceneName(), scenes::kLoadingScreen);
        return SceneAndUi().At(kWidth / 2, kHeight / 2);
    }
};

TEST_F(LoadingPictureTest, TheLoadingScreenShowsThePictureOfTheSceneItLoads)
{
    content::RegisterScenes(world);
    glm::vec3 battleRoyale = MiddleWhileLoading(scenes::kBattleRoyale);
    glm::vec3 campaign = MiddleWhileLoading(scenes::kCampaign);
    glm::vec3 menu = MiddleWhileLoading(scenes::kMainMenu);
    for (glm::vec3 seen : {battleRoyale, campaign, menu}) {
        // The distance spans three channels: a grey of 0.9 is about 0.17 from white and passes,
        // 0.95 is about 0.09 and fails.
        EXPECT_GT(glm::length(seen - glm::vec3(1.0f)), 0.1f) << "a picture, not an empty white box";
    }
    EXPECT_GT(glm::length(battleRoyale - campaign), 0.05f);
    EXPECT_GT(glm::length(battleRoyale - menu), 0.05f) << "a scene without its own picture gets the screen's";
}

} // namespace
} // namespace dz
