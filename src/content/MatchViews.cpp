#include "content/MatchViews.hpp"

#include "content/BuildList.hpp"
#include "content/LevelParts.hpp"

#include "shared/PrefKeys.hpp"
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
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/SceneEvent.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/video/VideoPlayer.hpp"

#include <string>

namespace dz::content {

namespace {

constexpr int kSaveSlots = 3;
// The objective briefing's video, in seconds.
constexpr double kBriefingVideoLength = 4.0;

// Each view is a canvas of its own, over the HUD: being hidden when a view opens, it is not among the canvases
// that opening a view switches off.
GameObject& View(World& world, const char* name, GameObject& parent)
{
    GameObject& o = world.CreateGameObject(name, &parent);
    o.AddComponent<Canvas>().sortingOrder = 50;
    o.SetActive(false);
    return o;
}

template <class T, class M> Button& ButtonTo(World& world, const char* name, GameObject& parent, T& target, M member)
{
    auto& button = world.CreateGameObject(name, &parent).AddComponent<Button>();
    button.onClick.AddPersistentListener(BindRef(target, member));
    return button;
}

// A panel beside the pause menu's column, on the right of the screen: the options block and the load view both
// sit there, so that the menu's items stay pressable while either is up.
void BesideTheMenu(GameObject& panel)
{
    auto& rect = panel.AddComponent<RectTransform>();
    rect.anchorMin = {1.0f, 0.5f};
    rect.anchorMax = {1.0f, 0.5f};
    rect.pivot = {1.0f, 0.5f};
    rect.anchoredPosition = {-40.0f, 0.0f};
    rect.sizeDelta = {380.0f, 460.0f};
}

Slider& AddSlider(World& world, const char* name, GameObject& parent, float min, float max)
{
    auto& slider = world.CreateGameObject(name, &parent).AddComponent<Slider>();
    slider.SetMinValue(min);
    slider.SetMaxValue(max);
    return slider;
}

// The display and sound settings of the main menu, here in the pause menu: the same controller and ranges, the
// brightness and contrast on the match camera's effect. The controller sits on the always-active views object, so
// the stored settings apply from the level's first frame, not only once the block has been shown.
void BuildOptions(World& world, GameObject& root, GameObject& graphics)
{
    auto& settings = root.AddComponent<GameplayMenuController>();
    Label(world, "BrightnessText", graphics).SetText("Brightness");
    settings.BrightnessSlider = AddSlider(world, "BrightnessSlider", graphics, 0.5f, 1.5f);
    Label(world, "ContrastText", graphics).SetText("Contrast");
    settings.ContrastSlider = AddSlider(world, "ContrastSlider", graphics, 0.5f, 1.5f);
    Label(world, "SoundText", graphics).SetText("Sound");
    settings.SoundSlider = AddSlider(world, "SoundSlider", graphics, 0.0f, 1.0f);
    Ref<GameplayMenuController> ref(settings);
    settings.BrightnessSlider->onValueChanged.AddPersistentListener(BindRef(ref, &GameplayMenuController::SetBrightness));
    settings.ContrastSlider->onValueChanged.AddPersistentListener(BindRef(ref, &GameplayMenuController::SetContrast));
    settings.SoundSlider->onValueChanged.AddPersistentListener(BindRef(ref, &GameplayMenuController::SetSounds));
}

void BuildPauseMenu(World& world, UIController& ui, PauseMenuOptions& options, GameObject& menu, GameObject& loadView)
{
    options.SelectedItemText = Label(world, "SelectedItemText", menu);
    options.SelectedItemInfoText = Label(world, "SelectedItemInfoText", menu);
    GameObject& graphics = View(world, "OptionsContainer", menu);
    BesideTheMenu(graphics);
    Label(world, "GraphicsQuality", graphics).SetText("Display and sound");
    options.OptionsContainer = graphics;
    BuildOptions(world, ui.gameObject(), graphics);

    struct Item {
        const char* name;
        void (UIController::*action)();
    };
    // "Options" has no action of its own: its block shows while it is the item described. A finger does not
    // hover, so pressing an item describes it as the pointer entering it does.
    const Item items[] = {
        {"Resume", &UIController::closePauseMenu}, {"Options", nullptr},
        {"Main Menu", &UIController::goToMainMenu}, {"Load Game", &UIController::openLoadGame},
        {"Save Game", &UIController::SaveGame},
    };
    Ref<PauseMenuOptions> optionsRef(options);
    Ref<UIController> uiRef(ui);
    for (const Item& item : items) {
        GameObject& o = world.CreateGameObject(item.name, &menu);
        auto& button = o.AddComponent<Button>();
        std::string name = item.name;
        Ref<GameObject> loadRef(loadView);
        button.onClick.AddPersistentListener([optionsRef, uiRef, loadRef, name] {
            if (PauseMenuOptions* texts = optionsRef.Get()) {
                texts->OnHoverTextChange(name);
            }
            // The options block and the load view share their place beside the menu.
            GameObject* load = loadRef.Get();
            if (UIController* u = uiRef.Get(); u != nullptr && name == "Options" && load != nullptr &&
                                               load->ActiveSelf()) {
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
    ButtonTo(world, "closePauseMenu", menu, ui, &UIController::closePauseMenu);
}

void BuildEndPanel(World& world, GameObject& gameOver)
{
    GameObject& panel = world.CreateGameObject("EndPanel", &gameOver);
    auto& stats = panel.AddComponent<GameFinishStats>();
    stats.Title = Label(world, "Title", panel);
    stats.SubTitle = Label(world, "SubTitle", panel);
    stats.Discription = Label(world, "Discription", panel);
    stats.reward_enenmyKilled = Label(world, "reward_enenmyKilled", panel);
    stats.reward_headShoot = Label(world, "reward_headShoot", panel);
    stats.reward_remainingHealth = Label(world, "reward_remainingHealth", panel);
    stats.Total = Label(world, "Total", panel);
    ButtonTo(world, "Restart", panel, stats, &GameFinishStats::Restart);
    ButtonTo(world, "MainMenu", panel, stats, &GameFinishStats::MainMenu);
    Button& next = ButtonTo(world, "Next", panel, stats, &GameFinishStats::Next);
    next.gameObject().SetActive(false);
    stats.NextGame = next.gameObject();
}

void BuildSaveAndLoad(World& world, UIController& ui, GameObject& saveMenu, GameObject& loadViewCanvas)
{
    Ref<UIController> uiRef(ui);
    // The view's canvas covers the screen; its rows stand beside the pause menu it is opened from.
    GameObject& loadView = world.CreateGameObject("LoadSlots", &loadViewCanvas);
    BesideTheMenu(loadView);
    for (int slot = 1; slot <= kSaveSlots; ++slot) {
        std::string n = std::to_string(slot);
        auto& save = world.CreateGameObject("SaveSlot" + n, &saveMenu).AddComponent<Button>();
        World* w = &world;
        // The kit's save screen: it asks the game for the slot's content and closes the menus itself; the
        // player is then back at the pause menu, the one way on from a paused match.
        save.onClick.AddPersistentListener([w, slot, uiRef] {
            SaveGameSystem::Of(*w).SaveSlot(slot);
            if (UIController* u = uiRef.Get()) {
                u->openPauseMenu();
            }
        });

        GameObject& row = world.CreateGameObject("LoadSlot" + n, &loadView);
        auto& loadSlot = row.AddComponent<LoadSlot>();
        loadSlot.slotID = slot;
        loadSlot.label = Label(world, "SlotText", row);
        loadSlot.loadingScene = scenes::kLoadingScreen;
        loadSlot.handoff = GameLoadingHandoff();
        row.AddComponent<Button>().onClick.AddPersistentListener(BindRef(Ref<LoadSlot>(loadSlot), &LoadSlot::Load));
        ui.loadSlots.emplace_back(loadSlot);
    }
    // The save screen's way back: it closes the kit's menus and returns to the pause menu it was opened from.
    Button& back = ButtonTo(world, "hideMenus", saveMenu, ui, &UIController::hideMenus);
    back.onClick.AddPersistentListener(BindRef(uiRef, &UIController::openPauseMenu));
    ButtonTo(world, "closeLoadGame", loadView, ui, &UIController::closeLoadGame);
}

} // namespace

UIController& BuildViews(World& world, GameObject& hud)
{
    // The ad layer's overlay: stays over every view.
    GameObject& adLoader = world.CreateGameObject("AdLoader");
    adLoader.AddComponent<Canvas>().sortingOrder = 90;
    adLoader.AddComponent<CanvasGroup>().SetAlpha(0.0f);

    GameObject& root = world.CreateGameObject("UIController");
    auto& animator = root.AddComponent<Animator>();
    // The views are shown while the game clock is slowed almost to a stop.
    animator.updateMode = AnimatorUpdateMode::UnscaledTime;
    auto& video = root.AddComponent<VideoPlayer>();
    video.clip = "ObjectiveBriefing";
    video.length = kBriefingVideoLength;
    video.SetEnabled(false);
    auto& ui = root.AddComponent<UIController>();
    auto& options = root.AddComponent<PauseMenuOptions>();

    GameObject& pause = View(world, "PauseMenu", root);
    GameObject& gameOver = View(world, "GameOverView", root);
    GameObject& briefing = View(world, "ObjectiveView", root);
    GameObject& saveMenu = View(world, "SaveMenu", root);
    GameObject& loadView = View(world, "LoadGameView", root);
    ui.pauseMenu = pause;
    ui.saveMenu = saveMenu;
    // The large banner of the pause and game-over views.
    world.CreateGameObject("BannerManager").AddComponent<BannerManager>();

    BuildPauseMenu(world, ui, options, pause, loadView);
    BuildEndPanel(world, gameOver);
    Label(world, "ObjectiveText", briefing).SetText("Objective");
    ButtonTo(world, "SkipVideo", briefing, ui, &UIController::SkipVideo);
    BuildSaveAndLoad(world, ui, saveMenu, loadView);
    ButtonTo(world, "openPauseMenu", hud, ui, &UIController::openPauseMenu);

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
    animator.AddState("OpenPauseMenu").Show(pause);
    animator.AddState("ClosePauseMenu").Hide(pause);
    animator.AddState("GameOverOpen").Show(gameOver);
    animator.AddState("GameOverClose").Hide(gameOver);
    animator.AddState("OpenObjective").Show(briefing).Event("PlayBriefing", playBriefing);
    animator.AddState("CloseObjective").Hide(briefing);
    animator.AddState("saveGameUI_open").Show(saveMenu);
    animator.AddState("loadGameOpen").Show(loadView);
    animator.AddState("loadGameClose").Hide(loadView);
    return ui;
}

} // namespace dz::content
