#include "content/BuildList.hpp"

#include "boot/DummyLoading.hpp"
#include "content/AdScenes.hpp"
#include "content/Captions.hpp"
#include "content/MenuScenes.hpp"
#include "content/Pictures.hpp"
#include "content/Progression.hpp"
#include "content/Widgets.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/World.hpp"
#include "platform/kit/LoadingScreen.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "shared/PrefKeys.hpp"
#include "shared/names/LoadingScreen.hpp"

namespace dz::content {

namespace {
namespace loading = names::loading_screen;
} // namespace

void RegisterScenes(World& world)
{
    // The identifier a store knows the game by: a setting of the game's build (DZ_APP_IDENTIFIER).
    SetApplicationIdentifier(world, DZ_APP_IDENTIFIER);
    SceneManager& scenes = world.Scenes();
    // Every scene's buttons are worded once it is built.
    auto worded = [](void (*build)(World&)) {
        return [build](World& w) {
            build(w);
            CaptionButtons(w);
        };
    };
    scenes.AddScene(std::string(scenes::kBoot), worded(BuildBoot));
    scenes.AddScene(std::string(scenes::kMainMenu), worded(BuildMainMenu));
    scenes.AddScene(std::string(scenes::kLoadingScreen), worded(BuildLoadingScreen));
    scenes.AddScene(std::string(scenes::kBattleRoyale), worded(BuildBattleRoyale));
    scenes.AddScene(std::string(scenes::kCampaign), worded(BuildCampaign));
    scenes.AddScene(std::string(scenes::kConsent), worded(BuildConsent));
    scenes.AddScene(std::string(scenes::kAdDemo), worded(BuildAdDemo));
}

LoadingHandoff GameLoadingHandoff()
{
    LoadingHandoff handoff;
    handoff.sceneToLoadKey = keys::kSceneToLoad;
    handoff.slotLoadedKey = keys::kSlotLoaded;
    handoff.fallbackScene = scenes::kMainMenu;
    handoff.freshStartSlot = keys::kFreshSlot;
    return handoff;
}

void BuildLoadingScreen(World& world)
{
    AddPersistentManagers(world);
    GameObject& screen = world.CreateGameObject(std::string(loading::kLoadingScreen));
    screen.AddComponent<Canvas>();
    auto& loader = screen.AddComponent<LoadingScreen>();
    loader.handoff = GameLoadingHandoff();
    loader.sceneImages = {
        {std::string(scenes::kBattleRoyale), LoadingPicture("loading_battle_royale", 1920, 1080, Sky::Day)},
        {std::string(scenes::kCampaign), LoadingPicture("loading_campaign", 1920, 1080, Sky::Harbour)}};
    loader.defaultImage = Skyline("loading_default", 1920, 1080, Sky::Dusk);
    // The picture over the whole screen, the load's progress along its foot.
    Image& picture = AddImage(world, std::string(loading::kLoadingPicture), screen);
    Stretch(picture.gameObject());
    loader.loadingPicture = picture;
    Image& fill = AddImage(world, std::string(loading::kLoadingBar), screen);
    Span(fill.gameObject(), kBottomLeft, kBottomRight, {0.0f, 8.0f}, {0.0f, 16.0f});
    fill.color = {0.95f, 0.70f, 0.20f, 1.0f};
    fill.SetFillAmount(0.0f);
    loader.progressBar = fill;
    // The fake loading overlay, shown as the screen opens: its line over the bar while the large banner stands at
    // the bottom left, for 5 s or until the level takes the screen's place.
    Image& shade = AddImage(world, std::string(loading::kDummyLoading), screen);
    shade.color = {0.0f, 0.0f, 0.0f, 0.55f};
    GameObject& overlay = shade.gameObject();
    Span(overlay, kBottomLeft, kBottomRight, {0.0f, 60.0f}, {0.0f, 72.0f});
    overlay.AddComponent<DummyLoading>();
    Text& line = AddText(world, std::string(loading::kDummyLoadingText), overlay, "Loading...");
    Span(line.gameObject(), kBottomLeft, kTopRight, glm::vec2(0.0f), {0.0f, -20.0f});
}

} // namespace dz::content
