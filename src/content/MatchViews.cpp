#include "content/MatchViews.hpp"

#include "content/BuildList.hpp"
#include "content/LevelParts.hpp"
#include "content/Widgets.hpp"

#include "ads/BannerManager.hpp"
#include "hud/PauseMenuOptions.hpp"
#include "hud/UIController.hpp"
#include "match/GameFinishStats.hpp"
#include "menus/GameplayMenuController.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/input/PointerEvents.hpp"
#include "platform/kit/LoadSlot.hpp"
#include "platform/kit/SaveGameSystem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/SceneEvent.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/video/VideoPlayer.hpp"
#include "shared/PrefKeys.hpp"
#include "shared/names/Levels.hpp"

#include <string>
#include <string_view>

namespace dz::content {

namespace {

namespace levels = names::levels;

// Gives the number of save buttons and of load rows alike, so the two lists always match.
constexpr int kSaveSlots = 3;
// The objective briefing's video, in seconds.
constexpr double kBriefingVideoLength = 4.0;

// Each view is a canvas of its own, over the HUD: being hidden when a view opens, it is not among the canvases
// that opening a view switches off.
GameObject& View(World& world, std::string_view name, GameObject& parent)
{
    GameObject& o = AddPanel(world, std::string(name), parent);
    o.AddComponent<Canvas>().sortingOrder = 50;
    return o;
}

// A panel beside the pause menu's column, on the right of the screen: the options block and the load view both
// sit there, so that the menu's items stay pressable while either is up.
void BesideTheMenu(GameObject& panel)
{
    PlaceInCorner(panel, kRight, {-40.0f, 0.0f}, {380.0f, 460.0f});
}

// The display and sound settings of the main menu, here in the pause menu: the same controller and ranges, the
// brightness and contrast on the match camera's effect. The controller sits on the always-active views object, so
// the stored settings apply from the level's first frame, not only once the block has been shown.
void BuildOptions(World& world, GameObject& root, GameObject& graphics)
{
    auto& settings = root.AddComponent<GameplayMenuController>();
    AddText(world, "BrightnessText", graphics, "Brightness");
    settings.BrightnessSlider = AddSlider(world, "BrightnessSlider", graphics, 0.5f, 1.5f);
    AddText(world, "ContrastText", graphics, "Contrast");
    settings.ContrastSlider = AddSlider(world, "ContrastSlider", graphics, 0.5f, 1.5f);
    AddText(world, "SoundText", graphics, "Sound");
    settings.SoundSlider = AddSlider(world, "SoundSlider", graphics, 0.0f, 1.0f);
    Ref<GameplayMenuController> ref(settings);
    settings.BrightnessSlider->onValueChanged.AddPersistentListener(
        BindRef(ref, &GameplayMenuController::SetBrightness));
    settings.ContrastSlider->onValueChanged.AddPersistentListener(BindRef(ref, &GameplayMenuController::SetContrast));
    settings.SoundSlider->onValueChanged.AddPersistentListener(BindRef(ref, &GameplayMenuController::SetSounds));
}

void BuildPauseMenu(World& world, UIController& ui, PauseMenuOptions& options, GameObject& menu, GameObject& loadView)
{
    options.SelectedItemText = AddText(world, "SelectedItemText", menu);
    options.SelectedItemInfoText = AddText(world, "SelectedItemInfoText", menu);
    GameObject& graphics = View(world, "OptionsContainer", menu);
    BesideTheMenu(graphics);
    AddText(world, "GraphicsQuality", graphics, "Display and sound");
    options.OptionsContainer = graphics;
    BuildOptions(world, ui.gameObject(), graphics);

    struct Item {
        const char* name;
        void (UIController::*action)();
    };
    // "Options" has no action of its own: its block shows while it is the item described. A finger does not
    // hover, so pressing an item describes it as the pointer entering it does.
    const Item items[] = {
        {"Resume", &UIController::closePauseMenu},  {"Options", nullptr},
        {"Main Menu", &UIController::goToMainMenu}, {"Load Game", &UIController::openLoadGame},
        {"Save Game", &UIController::SaveGame},
    };
    Ref<PauseMenuOptions> optionsRef(options);
    Ref<UIController> uiRef(ui);
    for (const Item& item : items) {
        Button& button = AddButton(world, item.name, menu);
        GameObject& o = button.gameObject();
        std::string name = item.name;
        Ref<GameObject> loadRef(loadView);
        button.onClick.AddPersistentListener([optionsRef, uiRef, loadRef, name] {
            if (PauseMenuOptions* texts = optionsRef.Get()) {
                texts->OnHoverTextChange(name);
            }
            // The options block and the load view share their place beside the menu.
            GameObject* load = loadRef.Get();
            if (UIController* u = uiRef.Get();
                u != nullptr && name == "Options" && load != nullptr && load->ActiveSelf()) {
                u->closeLoadGame();
            }
        });
        if (item.action != nullptr) {
            button.onClick.AddPersistentListener(BindRef(uiRef, item.action));
        }
        o.AddComponent<PointerEvents>().onPointerEnter.AddPersistentListener([optionsRef, uiRef, name] {
            if (PauseMenuOptions* texts = optionsRef.Get()) {
                texts->OnHoverTextChange(name);
            }
            if (UIController* u = uiRef.Get()) {
                u->playHoverClip();
            }
        });
    }
    AddButton(world, std::string(levels::kClosePauseMenu), menu, ui, &UIController::closePauseMenu);
}

void BuildEndPanel(World& world, GameObject& gameOver)
{
    GameObject& panel = AddWidget(world, std::string(levels::kEndPanel), gameOver);
    auto& stats = panel.AddComponent<GameFinishStats>();
    stats.Title = AddText(world, "Title", panel);
    stats.SubTitle = AddText(world, "SubTitle", panel);
    stats.Discription = AddText(world, "Discription", panel);
    stats.reward_enenmyKilled = AddText(world, "reward_enenmyKilled", panel);
    stats.reward_headShoot = AddText(world, "reward_headShoot", panel);
    stats.reward_remainingHealth = AddText(world, "reward_remainingHealth", panel);
    stats.Total = AddText(world, "Total", panel);
    AddButton(world, std::string(levels::kRestartButton), panel, stats, &GameFinishStats::Restart);
    AddButton(world, std::string(levels::kMainMenuButton), panel, stats, &GameFinishStats::MainMenu);
    Button& next = AddButton(world, std::string(levels::kNextButton), panel, stats, &GameFinishStats::Next);
    next.gameObject().SetActive(false);
    stats.NextGame = next.gameObject();
}

void BuildSaveAndLoad(World& world, UIController& ui, GameObject& saveMenu, GameObject& loadViewCanvas)
{
    Ref<UIController> uiRef(ui);
    // The view's canvas covers the screen; its rows stand beside the pause menu it is opened from.
    GameObject& loadView = AddWidget(world, std::string(levels::kLoadSlots), loadViewCanvas);
    BesideTheMenu(loadView);
    for (int slot = 1; slot <= kSaveSlots; ++slot) {
        std::string n = std::to_string(slot);
        Button& save = AddButton(world, std::string(levels::kSaveSlotPrefix) + n, saveMenu);
        save.caption = "Save in slot " + n;
        World* w = &world;
        // The kit's save screen: it asks the game for the slot's content and closes the menus itself; the
        // player is then back at the pause menu, the one way on from a paused match.
        save.onClick.AddPersistentListener([w, slot, uiRef] {
            SaveGameSystem::Of(*w).SaveSlot(slot);
            if (UIController* u = uiRef.Get()) {
                u->openPauseMenu();
            }
        });

        Button& load = AddButton(world, std::string(levels::kLoadSlotPrefix) + n, loadView);
        auto& loadSlot = load.gameObject().AddComponent<LoadSlot>();
        loadSlot.slotID = slot;
        loadSlot.label = AddText(world, std::string(levels::kSlotText), load.gameObject());
        loadSlot.loadingScene = scenes::kLoadingScreen;
        loadSlot.handoff = GameLoadingHandoff();
        load.onClick.AddPersistentListener(BindRef(Ref<LoadSlot>(loadSlot), &LoadSlot::Load));
        ui.loadSlots.emplace_back(loadSlot);
    }
    // The save screen's way back: it closes the kit's menus and returns to the pause menu it was opened from.
    Button& back = AddButton(world, std::string(levels::kHideMenus), saveMenu, ui, &UIController::hideMenus);
    back.onClick.AddPersistentListener(BindRef(uiRef, &UIController::openPauseMenu));
    AddButton(world, std::string(levels::kCloseLoadGame), loadView, ui, &UIController::closeLoadGame);
}

} // namespace

ViewParts BuildViews(World& world, GameObject& hud)
{
    ViewParts parts;
    // The ad layer's overlay: stays over every view.
    GameObject& adLoader = world.CreateGameObject(std::string(levels::kAdLoader));
    adLoader.AddComponent<Canvas>().sortingOrder = 90;
    adLoader.AddComponent<CanvasGroup>().SetAlpha(0.0f);

    GameObject& root = world.CreateGameObject(std::string(levels::kUIController));
    auto& animator = root.AddComponent<Animator>();
    // The views are shown while the game clock is slowed almost to a stop.
    animator.updateMode = AnimatorUpdateMode::UnscaledTime;
    auto& video = root.AddComponent<VideoPlayer>();
    video.clip = "ObjectiveBriefing";
    video.length = kBriefingVideoLength;
    video.SetEnabled(false);
    auto& ui = root.AddComponent<UIController>();
    auto& options = root.AddComponent<PauseMenuOptions>();

    GameObject& pause = View(world, levels::kPauseMenu, root);
    GameObject& gameOver = View(world, levels::kGameOverView, root);
    GameObject& briefing = View(world, levels::kObjectiveView, root);
    GameObject& saveMenu = View(world, levels::kSaveMenu, root);
    GameObject& loadView = View(world, levels::kLoadGameView, root);
    ui.pauseMenu = pause;
    ui.saveMenu = saveMenu;
    // The large banner of the pause and game-over views.
    world.CreateGameObject(std::string(levels::kBannerManager)).AddComponent<BannerManager>();

    BuildPauseMenu(world, ui, options, pause, loadView);
    BuildEndPanel(world, gameOver);
    AddText(world, "ObjectiveText", briefing, "Objective");
    AddButton(world, std::string(levels::kSkipVideo), briefing, ui, &UIController::SkipVideo);
    BuildSaveAndLoad(world, ui, saveMenu, loadView);
    parts.openPauseMenu = AddButton(world, std::string(levels::kOpenPauseMenu), hud, ui, &UIController::openPauseMenu);

    Ref<VideoPlayer> videoRef(video);
    // Every briefing plays its video from the start: a player that ran to its end stays enabled, and enabling it
    // again would not play it.
    auto playBriefing = [videoRef] {
        if (VideoPlayer* v = videoRef.Get()) {
            if (v->Enabled()) {
                v->Play();
            } else {
                v->SetEnabled(true);
            }
        }
    };
    animator.AddState(std::string(levels::kOpenPauseMenuState)).Show(pause);
    animator.AddState(std::string(levels::kClosePauseMenuState)).Hide(pause);
    animator.AddState(std::string(levels::kGameOverOpenState)).Show(gameOver);
    animator.AddState(std::string(levels::kGameOverCloseState)).Hide(gameOver);
    animator.AddState(std::string(levels::kOpenObjectiveState)).Show(briefing).Event("PlayBriefing", playBriefing);
    animator.AddState(std::string(levels::kCloseObjectiveState)).Hide(briefing);
    animator.AddState(std::string(levels::kSaveGameOpenState)).Show(saveMenu);
    animator.AddState(std::string(levels::kLoadGameOpenState)).Show(loadView);
    animator.AddState(std::string(levels::kLoadGameCloseState)).Hide(loadView);
    parts.uiController = &ui;
    return parts;
}

} // namespace dz::content
