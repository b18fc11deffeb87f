#include "content/MenuScenes.hpp"

#include "boot/DummyLoading.hpp"
#include "boot/Fader.hpp"
#include "boot/InitialScene.hpp"
#include "boot/PrefKeys.hpp"
#include "content/Progression.hpp"
#include "menus/BackgroundChanger.hpp"
#include "menus/BrightnessEffect.hpp"
#include "menus/CharacterSelectMenuController.hpp"
#include "menus/GameplayMenuController.hpp"
#include "menus/LevelSelectItem.hpp"
#include "menus/LevelSelectManager.hpp"
#include "menus/LevelSelectMenuController.hpp"
#include "menus/MainMenuController.hpp"
#include "menus/MainMenu_KeyboardController.hpp"
#include "menus/MenuNavigationController.hpp"
#include "menus/dialogBox.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "platform/ui/Text.hpp"

#include <string>

namespace dz::content {

namespace {

// Laid out by its parent: widgets in a column, panels over the whole of it.
GameObject& AddWidget(World& world, const std::string& name, GameObject& parent)
{
    return world.CreateGameObject(name, &parent);
}

template <class T>
Button& AddButton(World& world, const std::string& name, GameObject& parent, T& target, void (T::*op)())
{
    Button& button = AddWidget(world, name, parent).template AddComponent<Button>();
    button.onClick.AddPersistentListener(BindRef(Ref<T>(target), op));
    return button;
}

Text& AddText(World& world, const std::string& name, GameObject& parent, std::string_view text = {})
{
    Text& widget = AddWidget(world, name, parent).AddComponent<Text>();
    widget.SetText(text);
    return widget;
}

GameObject& AddPanel(World& world, const std::string& name, GameObject& parent, bool shown = false)
{
    GameObject& panel = AddWidget(world, name, parent);
    panel.SetActive(shown);
    return panel;
}

// The list entry as the item template builds it: its button presses loadThisLevel.
GameObject& LevelItemTemplate(World& world)
{
    GameObject& entry = world.CreateGameObject("LevelItem");
    auto& item = entry.AddComponent<LevelSelectItem>();
    entry.AddComponent<Button>().onClick.AddPersistentListener(
        BindRef(Ref<LevelSelectItem>(item), &LevelSelectItem::loadThisLevel));
    item.LevelImage = AddWidget(world, "LevelImage", entry).AddComponent<Image>();
    item.levelCount = AddText(world, "levelCount", entry);
    item.levelName = AddText(world, "levelName", entry);
    item.levelSubName = AddText(world, "levelSubName", entry);
    item.lockIcon = AddWidget(world, "lockIcon", entry);
    return entry;
}

// The more-missions panel stays active so its pictures keep downloading; opening it only makes it seen.
void SetOpen(const Ref<CanvasGroup>& group, bool open)
{
    if (CanvasGroup* g = group.Get()) {
        g->SetAlpha(open ? 1.0f : 0.0f);
        g->interactable = open;
        g->blocksRaycasts = open;
    }
}

// The screen moves, one button each, named after the operation; the states are the animator's.
void BuildNavigation(World& world, GameObject& root, Animator& anim)
{
    auto& navigation = root.AddComponent<MenuNavigationController>();
    navigation.MenuButtonsAnimator = anim;
    navigation.newGameSceneName = std::string(scenes::kBattleRoyale);
    navigation.UseLevelSelectMenu = true;
    navigation.ButtonClickSFX = "Click";
    navigation.MainMenuSFX = "MenuStart";
    for (const std::string* state :
         {&navigation.MainMenuToStartMenu, &navigation.StartMenuToMainMenu, &navigation.StartMenuToLevelSelectMenu,
          &navigation.LevelSelectMenuToStartMenu, &navigation.StartMenuToLoadSlotMenu,
          &navigation.LoadSlotMenuToStartMenu, &navigation.MainMenuToCharMenu, &navigation.CharMenuToMainMenu,
          &navigation.MainMenuToOptionsMenu, &navigation.OptionsMenuToMainMenu, &navigation.OptionsMenuToGameplayMenu,
          &navigation.GameplayMenuToOptionsMenu, &navigation.OptionsMenuToGraphicsMenu,
          &navigation.GraphicsMenuToOptionsMenu}) {
        anim.AddState(*state);
    }
    GameObject& buttons = AddWidget(world, "NavigationButtons", root);
    using Nav = MenuNavigationController;
    const std::pair<const char*, void (Nav::*)()> moves[] = {
        {"FromMainMenuToStartMenu", &Nav::FromMainMenuToStartMenu},
        {"FromStartMenuToMainMenu", &Nav::FromStartMenuToMainMenu},
        {"FromStartMenuToNewGame", &Nav::FromStartMenuToNewGame},
        {"FromLevelSelectMenuToStartMenu", &Nav::FromLevelSelectMenuToStartMenu},
        {"FromStartMenuToLoadSlotMenu", &Nav::FromStartMenuToLoadSlotMenu},
        {"FromLoadSlotMenuToStartMenu", &Nav::FromLoadSlotMenuToStartMenu},
        {"FromMainMenuToCharMenu", &Nav::FromMainMenuToCharMenu},
        {"FromCharMenuToMainMenu", &Nav::FromCharMenuToMainMenu},
        {"FromMainMenuToOptionsMenu", &Nav::FromMainMenuToOptionsMenu},
        {"FromOptionsMenuToMainMenu", &Nav::FromOptionsMenuToMainMenu},
        {"FromOptionsMenuToGameplayMenu", &Nav::FromOptionsMenuToGameplayMenu},
        {"FromGameplayMenuToOptionsMenu", &Nav::FromGameplayMenuToOptionsMenu},
        {"FromOptionsMenuToGraphicsMenu", &Nav::FromOptionsMenuToGraphicsMenu},
        {"FromGraphicsMenuToOptionsMenu", &Nav::FromGraphicsMenuToOptionsMenu},
    };
    for (const auto& [name, op] : moves) {
        AddButton(world, name, buttons, navigation, op);
    }
}

// The single-card level browser.
void BuildLevelBrowser(World& world, GameObject& root)
{
    GameObject& screen = AddWidget(world, "LevelBrowser", root);
    auto& browser = screen.AddComponent<LevelSelectMenuController>();
    browser.LevelTitleText = AddText(world, "LevelTitleText", screen);
    browser.LevelDescriptionText = AddText(world, "LevelDescriptionText", screen);
    browser.LevelImage = AddWidget(world, "LevelImage", screen).AddComponent<Image>();
    browser.AllLevelsData = {
        {"Drop Zone", "Jump, land, and be the last one standing.", std::string(scenes::kBattleRoyale),
         Sprite::Create("card_battle_royale", 512, 288)},
        {"Operation Harbour", "Five objectives through the old harbour.", std::string(scenes::kCampaign),
         Sprite::Create("card_campaign", 512, 288)},
        {"Second Wave", "Back in the air for another round.", std::string(scenes::kBattleRoyale),
         Sprite::Create("card_second_wave", 512, 288)},
    };
    AddButton(world, "ChangeLevel", screen, browser, &LevelSelectMenuController::ChangeLevel);
    AddButton(world, "PlayLevel", screen, browser, &LevelSelectMenuController::PlayLevel);
}

// Three characters, each its own model in the menu scene.
void BuildCharacterSelect(World& world, GameObject& root)
{
    GameObject& screen = AddWidget(world, "CharacterSelect", root);
    auto& characters = screen.AddComponent<CharacterSelectMenuController>();
    characters.CharacterNameText = AddText(world, "CharacterNameText", screen);
    GameObject& models = world.CreateGameObject("CharacterModels", &screen);
    for (const char* name : {"Ranger", "Viper", "Nomad"}) {
        GameObject& model = world.CreateGameObject(std::string("Character_") + name, &models);
        characters.AllCharacters.push_back({name, model});
    }
    AddButton(world, "SelectNextCharacter", screen, characters, &CharacterSelectMenuController::SelectNextCharacter);
    Button& select =
        AddButton(world, "SelectCharacter", screen, characters, &CharacterSelectMenuController::SelectCharacter);
    characters.SelectButtonText = select.gameObject().AddComponent<Text>();
}

Slider& AddSlider(World& world, const char* name, GameObject& parent, float min, float max)
{
    Slider& slider = AddWidget(world, name, parent).AddComponent<Slider>();
    slider.SetMinValue(min);
    slider.SetMaxValue(max);
    return slider;
}

// The gameplay options: brightness and contrast on the menu camera's effect, and the sound volume.
void BuildSettings(World& world, GameObject& root)
{
    GameObject& camera = world.CreateGameObject("MenuCamera");
    camera.AddComponent<Camera>();
    auto& effect = camera.AddComponent<BrightnessEffect>();
    effect.shader = "BrightnessContrast";

    GameObject& screen = AddWidget(world, "GameplayMenu", root);
    auto& settings = screen.AddComponent<GameplayMenuController>();
    settings._BrightnessEffect = effect;
    settings.BrightnessSlider = AddSlider(world, "BrightnessSlider", screen, 0.5f, 1.5f);
    settings.ContrastSlider = AddSlider(world, "ContrastSlider", screen, 0.5f, 1.5f);
    settings.SoundSlider = AddSlider(world, "SoundSlider", screen, 0.0f, 1.0f);
    Ref<GameplayMenuController> ref(settings);
    settings.BrightnessSlider.Get()->onValueChanged.AddPersistentListener(
        BindRef(ref, &GameplayMenuController::SetBrightness));
    settings.ContrastSlider.Get()->onValueChanged.AddPersistentListener(
        BindRef(ref, &GameplayMenuController::SetContrast));
    settings.SoundSlider.Get()->onValueChanged.AddPersistentListener(BindRef(ref, &GameplayMenuController::SetSounds));
}

// The picture behind the menu, one of three, the first drawn at random; a click steps to the next.
void BuildBackground(World& world, GameObject& buttons)
{
    GameObject& background = world.CreateGameObject("Background");
    auto& renderer = background.AddComponent<SpriteRenderer>();
    auto& changer = background.AddComponent<BackgroundChanger>();
    changer.backGround = renderer;
    changer.imagesAvailable = {Sprite::Create("menu_background_dusk", 1920, 1080),
                               Sprite::Create("menu_background_harbour", 1920, 1080),
                               Sprite::Create("menu_background_storm", 1920, 1080)};
    changer.currentImage = 0;
    changer.startRandom = true;
    AddButton(world, "OnClick", buttons, changer, &BackgroundChanger::OnClick);
}

} // namespace

void BuildBoot(World& world)
{
    AddPersistentManagers(world);
    GameObject& screen = world.CreateGameObject("Boot");
    screen.AddComponent<Canvas>();
    auto& boot = screen.AddComponent<InitialScene>();
    Image& bar = AddWidget(world, "loader", screen).AddComponent<Image>();
    bar.SetFillAmount(0.0f);
    boot.loader = bar;
}

void BuildMainMenu(World& world)
{
    AddPersistentManagers(world);
    // The menu's focus: the keyboard controller on the root keeps it; the level list and the navigation move it.
    GameObject& events = world.CreateGameObject("EventSystem");
    auto& eventSystem = events.AddComponent<EventSystem>();
    GameObject& root = world.CreateGameObject("MainMenu");
    root.AddComponent<Canvas>();
    root.AddComponent<Image>().color = {0.08f, 0.10f, 0.14f, 1.0f};
    auto& anim = root.AddComponent<Animator>();
    auto& menu = root.AddComponent<MainMenuController>();
    root.AddComponent<MainMenu_KeyboardController>().eventSystem = eventSystem;
    menu.newGameSceneName = std::string(scenes::kBattleRoyale);
    menu.quickSaveSlotID = 0;

    // Top-level panels and option sub-panels, switched by the open operations.
    GameObject& panels = AddWidget(world, "Panels", root);
    menu.MainOptionsPanel = AddPanel(world, "MainOptionsPanel", panels, true);
    menu.StartGameOptionsPanel = AddPanel(world, "StartGameOptionsPanel", panels);
    menu.moreGamesPanel = AddPanel(world, "moreGamesPanel", panels);
    menu.ReconfigPanel = AddPanel(world, "ReconfigPanel", panels);
    menu.GamePanel = AddPanel(world, "GamePanel", panels, true);
    menu.ControlsPanel = AddPanel(world, "ControlsPanel", panels);
    menu.GfxPanel = AddPanel(world, "GfxPanel", panels);
    menu.LoadGamePanel = AddPanel(world, "LoadGamePanel", panels);

    GameObject& buttons = AddWidget(world, "MainButtons", root);
    AddButton(world, "RateUs", buttons, menu, &MainMenuController::RateUs);
    AddButton(world, "PrivacyPolicy", buttons, menu, &MainMenuController::PrivacyPolicy);
    AddButton(world, "MoreGames", buttons, menu, &MainMenuController::MoreGames);
    AddButton(world, "Quit", buttons, menu, &MainMenuController::Quit);
    AddButton(world, "RemoveAds", buttons, menu, &MainMenuController::RemoveAds);
    AddButton(world, "newGame", buttons, menu, &MainMenuController::newGame);
    AddButton(world, "ShowAD", buttons, menu, &MainMenuController::ShowAD);
    AddButton(world, "openOptions", buttons, menu, &MainMenuController::openOptions);
    AddButton(world, "openStartGameOptions", buttons, menu, &MainMenuController::openStartGameOptions);
    AddButton(world, "openReconfig", buttons, menu, &MainMenuController::openReconfig);
    AddButton(world, "openOptions_Game", buttons, menu, &MainMenuController::openOptions_Game);
    AddButton(world, "openOptions_Controls", buttons, menu, &MainMenuController::openOptions_Controls);
    AddButton(world, "openOptions_Gfx", buttons, menu, &MainMenuController::openOptions_Gfx);
    AddButton(world, "openContinue_Load", buttons, menu, &MainMenuController::openContinue_Load);
    AddButton(world, "openMoreGames", buttons, menu, &MainMenuController::openMoreGames);
    AddButton(world, "CloseMoreGames", buttons, menu, &MainMenuController::CloseMoreGames);
    AddButton(world, "back_options", buttons, menu, &MainMenuController::back_options);
    AddButton(world, "back_options_panels", buttons, menu, &MainMenuController::back_options_panels);

    // The popup: hidden until "ShowPopup", the deny button carrying its own label.
    GameObject& popup = AddPanel(world, "PopUp", root);
    popup.AddComponent<dialogBox>();
    menu.detailText = AddText(world, "detailText", popup);
    menu.AcceptButton = AddWidget(world, "AcceptButton", popup).AddComponent<Button>();
    GameObject& deny = AddWidget(world, "DenyButton", popup);
    menu.DenyButton = deny.AddComponent<Button>();
    deny.AddComponent<Text>().SetText("NO");
    anim.AddState("ShowPopup").Show(popup);
    anim.AddState("DismissPopUp").Hide(popup);

    // The level list, with the more-missions panel it opens.
    auto& levels = root.AddComponent<LevelSelectManager>();
    GameObject& list = AddPanel(world, "LevelSelectMenu", root);
    levels.levelSelectMenu = list;
    levels.levelItemsContainer = AddWidget(world, "levelItemsContainer", list);
    levels.itemTemplate = &LevelItemTemplate;
    levels.levelItemsConfiguration = {
        {std::string(keys::kBattleRoyaleMode), true, "Last one standing", false, std::string(scenes::kBattleRoyale),
         Sprite::Create("level_battle_royale", 256, 144)},
        {std::string(keys::kCampaignMode), true, "Five objectives", false, std::string(scenes::kCampaign),
         Sprite::Create("level_campaign", 256, 144)},
        {"Night Drop", false, "", true, std::string(scenes::kBattleRoyale), Sprite::Create("level_locked", 256, 144)},
    };
    AddButton(world, "closeLevelSelect", list, levels, &LevelSelectManager::closeLevelSelect);
    AddButton(world, "moreMissionOpen", list, levels, &LevelSelectManager::moreMissionOpen);
    anim.AddState("LevelSelect_on").Show(list);
    anim.AddState("LevelSelect_off").Hide(list);

    MissionPanel missions = BuildMissionPanel(world, &root);
    AddButton(world, "moreMissionClose", *missions.panel, levels, &LevelSelectManager::moreMissionClose);
    Ref<CanvasGroup> missionGroup(missions.group);
    anim.AddState("MoreMissionOpen").Event("open", [missionGroup] { SetOpen(missionGroup, true); });
    anim.AddState("MoreMissionClose").Event("close", [missionGroup] { SetOpen(missionGroup, false); });

    for (const char* state :
         {"buttonTweenAnims_on", "buttonTweenAnims_off", "OptTweenAnim_on", "OptTweenAnim_off", "OpenMoreGames"}) {
        anim.AddState(state);
    }

    BuildBackground(world, buttons);
    BuildNavigation(world, root, anim);
    BuildLevelBrowser(world, root);
    BuildCharacterSelect(world, root);
    BuildSettings(world, root);

    // The fake loading overlay that carries the large banner, hidden until something shows it.
    GameObject& overlay = AddPanel(world, "DummyLoading", root);
    overlay.AddComponent<DummyLoading>();
    AddText(world, "DummyLoadingText", overlay, "Loading...");

    // The menu's scene-change fader.
    GameObject& fader = AddWidget(world, "Fader", root);
    fader.AddComponent<Fader>();
    fader.AddComponent<Animator>().AddState("Fader In");
}

} // namespace dz::content
