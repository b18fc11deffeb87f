/*
 * Registers the game's scenes by name, each with the function that builds it, and holds the
 * builder of the loading screen. Registration passes the builders on without calling them.
 */
#include "content/BuildList.hpp"

#include "boot/PrefKeys.hpp"
#include "content/AdScenes.hpp"
#include "content/MenuScenes.hpp"
#include "content/Progression.hpp"
#include "platform/core/World.hpp"
#include "platform/kit/LoadingScreen.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace dz::content {

// The order of these calls gives the build indices, counted from 0: Boot is 0 and the main menu is
// 1, which must match kMainMenuIndex. A new scene therefore belongs at the end.
void RegisterScenes(World& world)
{
    SceneManager& scenes = world.Scenes();
    scenes.AddScene(std::string(scenes::kBoot), BuildBoot);
    scenes.AddScene(std::string(scenes::kMainMenu), BuildMainMenu);
    scenes.AddScene(std::string(scenes::kLoadingScreen), BuildLoadingScreen);
    scenes.AddScene(std::string(scenes::kBattleRoyale), BuildBattleRoyale);
    scenes.AddScene(std::string(scenes::kCampaign), BuildCampaign);
    scenes.AddScene(std::string(scenes::kConsent), BuildConsent);
    scenes.AddScene(std::string(scenes::kAdDemo), BuildAdDemo);
}

void BuildLoadingScreen(World& world)
{
    AddPersistentManagers(world);
    GameObject& screen = world.CreateGameObject("LoadingScreen");
    screen.AddComponent<Canvas>();
    auto& loader = screen.AddComponent<LoadingScreen>();
    // Pairs a scene name with a picture name. Only the two match scenes have an entry, and the
    // names must be spelled as registered above.
    loader.sceneImages = {{std::string(scenes::kBattleRoyale), "loading_battle_royale"},
                          {std::string(scenes::kCampaign), "loading_campaign"}};
    world.CreateGameObject("LoadingPicture", &screen).AddComponent<Image>();
    world.CreateGameObject("LoadingText", &screen).AddComponent<Text>().SetText("Loading...");
}

} // namespace dz::content
