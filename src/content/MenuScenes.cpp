#include "content/MenuScenes.hpp"

#include "shared/Fader.hpp"
#include "boot/InitialScene.hpp"
#include "content/Pictures.hpp"
#include "shared/PrefKeys.hpp"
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
#include "platform/render/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "platform/ui/Text.hpp"
#include "progression/AchievementsUI.hpp"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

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

// The menu is laid out on the 1280 x 720 reference canvas: an element is placed by its centre, measured from an
// anchor point of its parent (0,0 lower left, 1,1 upper right).
RectTransform& Place(GameObject& o, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size)
{
    auto* rect = o.GetComponent<RectTransform>();
    if (rect == nullptr) {
        rect = &o.AddComponent<RectTransform>();
    }
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = glm::vec2(0.5f);
    rect->anchoredPosition = offset;
    rect->sizeDelta = size;
    return *rect;
}

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
constexpr glm::vec2 kMainButton{380.0f, 64.0f};
constexpr glm::vec4 kBackdrop{0.06f, 0.08f, 0.12f, 1.0f};
constexpr glm::vec4 kAccent{0.95f, 0.70f, 0.20f, 1.0f};

// A screen's own background, which keeps the pointer from what lies behind it.
void Backdrop(GameObject& o, glm::vec4 color = kBackdrop)
{
    auto& image = o.AddComponent<Image>();
    image.color = color;
    image.raycastTarget = true;
}

// Over the whole of its parent.
void Stretch(GameObject& o)
{
    auto* rect = o.GetComponent<RectTransform>();
    if (rect == nullptr) {
        rect = &o.AddComponent<RectTransform>();
    }
    rect->anchorMin = glm::vec2(0.0f);
    rect->anchorMax = glm::vec2(1.0f);
    rect->anchoredPosition = glm::vec2(0.0f);
    rect->sizeDelta = glm::vec2(0.0f);
}

// The words a player reads on a button, on the button itself: its object keeps the operation's name.
void Caption(GameObject& o, std::string_view words)
{
    auto* text = o.GetComponent<Text>();
    if (text == nullptr) {
        text = &o.AddComponent<Text>();
    }
    text->SetText(words);
}

Text& Heading(World& world, const std::string& name, GameObject& parent, std::string_view words, float y = -90.0f)
{
    Text& text = AddText(world, name, parent, words);
    Place(text.gameObject(), kTop, {0.0f, y}, {900.0f, 80.0f});
    text.color = kAccent;
    return text;
}

// The list entry as the item template builds it: its button presses loadThisLevel. Entries are cards side by
// side, the count-th of count centred on the row.
GameObject& LevelItemCard(World& world, int index, int count)
{
    GameObject& entry = world.CreateGameObject("LevelItem");
    auto& item = entry.AddComponent<LevelSelectItem>();
    entry.AddComponent<Button>().onClick.AddPersistentListener(
        BindRef(Ref<LevelSelectItem>(item), &LevelSelectItem::loadThisLevel));
    float x = (static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f) * 360.0f;
    Place(entry, kCentre, {x, 0.0f}, {330.0f, 340.0f});
    item.LevelImage = AddWidget(world, "LevelImage", entry).AddComponent<Image>();
    Place(item.LevelImage.Get()->gameObject(), kTop, {0.0f, -95.0f}, {300.0f, 170.0f});
    item.levelCount = AddText(world, "levelCount", entry);
    Place(item.levelCount.Get()->gameObject(), {0.0f, 1.0f}, {44.0f, -40.0f}, {60.0f, 60.0f});
    item.levelCount.Get()->color = kAccent;
    item.levelName = AddText(world, "levelName", entry);
    Place(item.levelName.Get()->gameObject(), kBottom, {0.0f, 105.0f}, {300.0f, 56.0f});
    item.levelSubName = AddText(world, "levelSubName", entry);
    Place(item.levelSubName.Get()->gameObject(), kBottom, {0.0f, 50.0f}, {300.0f, 40.0f});
    item.levelSubName.Get()->color = {0.75f, 0.80f, 0.88f, 1.0f};
    GameObject& lock = AddWidget(world, "lockIcon", entry);
    Place(lock, kTop, {0.0f, -95.0f}, {300.0f, 170.0f});
    lock.AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.65f};
    lock.AddComponent<Text>().SetText("LOCKED");
    item.lockIcon = lock;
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
         MapCard("card_battle_royale", 512, 288, Sky::Day), std::string(keys::kBattleRoyaleMode)},
        {"Operation Harbour", "Five objectives through the old harbour.", std::string(scenes::kCampaign),
         MapCard("card_campaign", 512, 288, Sky::Harbour), std::string(keys::kCampaignMode)},
        {"Second Wave", "Back in the air for another round.", std::string(scenes::kBattleRoyale),
         MapCard("card_second_wave", 512, 288, Sky::Dusk), std::string(keys::kBattleRoyaleMode)},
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
    struct Look {
        const char* name;
        glm::vec3 uniform;
        glm::vec3 band;
    };
    constexpr Look kLooks[] = {{"Ranger", {0.30f, 0.40f, 0.22f}, {0.95f, 0.70f, 0.20f}},
                               {"Viper", {0.22f, 0.24f, 0.30f}, {0.85f, 0.20f, 0.20f}},
                               {"Nomad", {0.62f, 0.52f, 0.36f}, {0.25f, 0.55f, 0.85f}}};
    for (const Look& look : kLooks) {
        GameObject& model = world.CreateGameObject(std::string("Character_") + look.name, &models);
        // The model as the player meets it on the screen: a picture of the soldier in the character's colours.
        model.AddComponent<Image>().sprite =
            CharacterPicture(std::string("character_") + look.name, look.uniform, look.band);
        characters.AllCharacters.push_back({look.name, model});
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
    // Square in front of the menu camera, near enough for the picture to fill even a wide phone's screen.
    background.transform().SetPosition({0.0f, 0.0f, 7.0f});
    auto& renderer = background.AddComponent<SpriteRenderer>();
    auto& changer = background.AddComponent<BackgroundChanger>();
    changer.backGround = renderer;
    changer.imagesAvailable = {Skyline("menu_background_dusk", 1920, 1080, Sky::Dusk),
                               Skyline("menu_background_harbour", 1920, 1080, Sky::Harbour),
                               Skyline("menu_background_storm", 1920, 1080, Sky::Storm)};
    changer.currentImage = 0;
    changer.startRandom = true;
    AddButton(world, "OnClick", buttons, changer, &BackgroundChanger::OnClick);
}

// The moves to and from the achievements screen, which the navigation's own graph does not hold.
constexpr const char* kMainMenuToAchievementsMenu = "MainMenuToAchievementsMenu";
constexpr const char* kAchievementsMenuToMainMenu = "AchievementsMenuToMainMenu";

// The achievements screen. Its rows are built on the menu's first frame, so every row has shown its achievement
// (and set its completed flag) before the player opens it; opening attaches the screen to the store, which
// recounts the bar and the badge. The open button on the main screen is named after that operation.
void BuildAchievements(World& world, GameObject& root, GameObject& buttons, Animator& anim)
{
    AchievementsUI& screen = BuildAchievementsScreen(world, &root);
    Ref<Animator> animator(anim);
    Ref<AchievementsUI> target(screen);
    auto move = [animator, target](const char* state) {
        return [animator, target, state] {
            if (Animator* a = animator.Get()) {
                a->Play(state);
            }
            if (AchievementsUI* ui = target.Get()) {
                MenuNavigationController::PlayButtonClick(ui->GetWorld());
            }
        };
    };
    anim.AddState(kMainMenuToAchievementsMenu);
    anim.AddState(kAchievementsMenuToMainMenu);
    Button& open = AddWidget(world, "ShowStartDetail", buttons).AddComponent<Button>();
    open.onClick.AddPersistentListener(move(kMainMenuToAchievementsMenu));
    open.onClick.AddPersistentListener(ShowStartDetailAction(screen));
    Button& back = AddWidget(world, "OnBackButtonClick", screen.gameObject()).AddComponent<Button>();
    back.onClick.AddPersistentListener(BindRef(target, &AchievementsUI::OnBackButtonClick));
    back.onClick.AddPersistentListener(move(kAchievementsMenuToMainMenu));
}

// The menu's screens as the player sees them. A screen is the set of canvas groups it shows; the animator state
// of each move fades its screen in and every other one out, as the menu's tweens would. Only the opacity is
// animated: every button stays where it is and keeps taking clicks by name, so scripts play as they always did,
// while the window neither draws nor offers to the pointer a screen faded out.
struct Screens {
    std::vector<Ref<CanvasGroup>> main, start, browser, load, character, options, gameplay, graphics, achievements;

    std::vector<Ref<CanvasGroup>>* All(int i)
    {
        std::vector<Ref<CanvasGroup>>* all[] = {&main,    &start,    &browser,  &load,        &character,
                                                &options, &gameplay, &graphics, &achievements};
        return i < static_cast<int>(std::size(all)) ? all[i] : nullptr;
    }

    // Entering state shows only screen (none: the level list, which covers them all).
    void ShowOn(AnimatorState& state, const std::vector<Ref<CanvasGroup>>* screen)
    {
        for (int i = 0; auto* each = All(i); ++i) {
            for (const Ref<CanvasGroup>& group : *each) {
                state.SetAlpha(group, each == screen ? 1.0f : 0.0f);
            }
        }
    }

    // As the menu opens: on its main screen.
    void ShowMain()
    {
        for (int i = 0; auto* each = All(i); ++i) {
            for (const Ref<CanvasGroup>& group : *each) {
                if (CanvasGroup* g = group.Get()) {
                    g->SetAlpha(each == &main ? 1.0f : 0.0f);
                }
            }
        }
    }
};

CanvasGroup& GroupOf(GameObject& o)
{
    if (auto* group = o.GetComponent<CanvasGroup>()) {
        return *group;
    }
    return o.AddComponent<CanvasGroup>();
}

// Lays the built menu out and ties its screens to the animator. New objects (titles, slider labels) are made
// here, after everything else, so that the objects the scene had before keep their places in it.
void LayOutMenu(World& world, GameObject& root, Animator& anim)
{
    Screens screens;
    auto find = [&](std::string_view path) -> GameObject& {
        GameObject* o = root.FindChild(path);
        // The builder above made every one of these; a miss is a mistake in this file.
        return o != nullptr ? *o : root;
    };
    auto member = [&](std::vector<Ref<CanvasGroup>>& screen, GameObject& o) { screen.emplace_back(GroupOf(o)); };
    auto button = [&](std::vector<Ref<CanvasGroup>>* screen, std::string_view path, std::string_view words,
                      glm::vec2 anchor, glm::vec2 at, glm::vec2 size = kMainButton) {
        GameObject& o = find(path);
        Caption(o, words);
        Place(o, anchor, at, size);
        if (screen != nullptr) {
            member(*screen, o);
        }
    };
    const glm::vec2 backAt{140.0f, 56.0f};
    const glm::vec2 backSize{220.0f, 56.0f};
    const glm::vec2 corner{0.0f, 0.0f};

    // Main screen: the title, the column of the game's own buttons, the store's row along the bottom.
    GameObject& mainButtons = find("MainButtons");
    Stretch(mainButtons);
    Stretch(find("NavigationButtons"));
    Stretch(find("Panels"));
    button(&screens.main, "MainButtons/newGame", "Play", kCentre, {0.0f, 110.0f});
    button(&screens.main, "NavigationButtons/FromMainMenuToStartMenu", "Start game", kCentre, {0.0f, 30.0f});
    button(&screens.main, "NavigationButtons/FromMainMenuToCharMenu", "Characters", kCentre, {0.0f, -50.0f});
    button(&screens.main, "NavigationButtons/FromMainMenuToOptionsMenu", "Options", kCentre, {0.0f, -130.0f});
    button(&screens.main, "MainButtons/Quit", "Quit", kCentre, {0.0f, -210.0f});
    const glm::vec2 small{240.0f, 48.0f};
    button(&screens.main, "MainButtons/RateUs", "Rate us", kBottom, {-390.0f, 44.0f}, small);
    button(&screens.main, "MainButtons/RemoveAds", "Remove ads", kBottom, {-130.0f, 44.0f}, small);
    button(&screens.main, "MainButtons/MoreGames", "More games", kBottom, {130.0f, 44.0f}, small);
    button(&screens.main, "MainButtons/PrivacyPolicy", "Privacy policy", kBottom, {390.0f, 44.0f}, small);
    button(&screens.main, "MainButtons/OnClick", "Next background", {1.0f, 1.0f}, {-130.0f, -40.0f}, {220.0f, 44.0f});
    button(&screens.main, "MainButtons/ShowStartDetail", "Achievements", {0.0f, 1.0f}, {130.0f, -40.0f},
           {220.0f, 44.0f});
    Text& title = Heading(world, "Title", mainButtons, "DROP ZONE", -120.0f);
    Place(title.gameObject(), kTop, {0.0f, -120.0f}, {900.0f, 110.0f});
    member(screens.main, title.gameObject());
    Text& tagline = AddText(world, "Tagline", mainButtons, "Jump. Land. Be the last one standing.");
    Place(tagline.gameObject(), kTop, {0.0f, -185.0f}, {900.0f, 40.0f});
    member(screens.main, tagline.gameObject());
    // The controller's own panel switches and the interstitial have no place on these screens; they stay in the
    // scene for the scripts and bindings that press them.
    for (const char* unseen : {"ShowAD", "openOptions", "openStartGameOptions", "openReconfig", "openOptions_Game",
                               "openOptions_Controls", "openOptions_Gfx", "openContinue_Load", "openMoreGames",
                               "CloseMoreGames", "back_options", "back_options_panels"}) {
        GameObject& o = find(std::string("MainButtons/") + unseen);
        Place(o, corner, glm::vec2(0.0f), glm::vec2(0.0f));
        GroupOf(o).SetAlpha(0.0f);
    }

    // Start screen: a new game through the card browser, or a saved one.
    GameObject& navigation = find("NavigationButtons");
    member(screens.start, Heading(world, "StartTitle", navigation, "START").gameObject());
    button(&screens.start, "NavigationButtons/FromStartMenuToNewGame", "New game", kCentre, {0.0f, 60.0f});
    button(&screens.start, "NavigationButtons/FromStartMenuToLoadSlotMenu", "Load game", kCentre, {0.0f, -20.0f});
    button(&screens.start, "NavigationButtons/FromStartMenuToMainMenu", "Back", corner, backAt, backSize);

    // Card browser: one level at a time, its picture, name and line.
    GameObject& browser = find("LevelBrowser");
    Stretch(browser);
    member(screens.browser, browser);
    Place(find("LevelBrowser/LevelTitleText"), kTop, {0.0f, -80.0f}, {900.0f, 80.0f});
    find("LevelBrowser/LevelTitleText").GetComponent<Text>()->color = kAccent;
    Place(find("LevelBrowser/LevelImage"), kCentre, {0.0f, 50.0f}, {512.0f, 288.0f});
    Place(find("LevelBrowser/LevelDescriptionText"), kCentre, {0.0f, -135.0f}, {900.0f, 44.0f});
    button(nullptr, "LevelBrowser/ChangeLevel", "Next level", kCentre, {-200.0f, -225.0f}, {300.0f, 64.0f});
    button(nullptr, "LevelBrowser/PlayLevel", "Play", kCentre, {200.0f, -225.0f}, {300.0f, 64.0f});
    button(&screens.browser, "NavigationButtons/FromLevelSelectMenuToStartMenu", "Back", corner, backAt, backSize);

    // Saved games: the slots are the platform's; this build has none to show.
    member(screens.load, Heading(world, "LoadTitle", navigation, "SAVED GAMES").gameObject());
    Text& noSaves = AddText(world, "LoadSlotsText", navigation, "No saved games yet");
    Place(noSaves.gameObject(), kCentre, {0.0f, 20.0f}, {700.0f, 48.0f});
    member(screens.load, noSaves.gameObject());
    button(&screens.load, "NavigationButtons/FromLoadSlotMenuToStartMenu", "Back", corner, backAt, backSize);

    // Character select: the name shown, the next one, and the choice.
    GameObject& characters = find("CharacterSelect");
    Stretch(characters);
    member(screens.character, characters);
    member(screens.character, Heading(world, "CharacterTitle", characters, "CHOOSE YOUR CHARACTER").gameObject());
    Place(find("CharacterSelect/CharacterNameText"), kCentre, {0.0f, 60.0f}, {600.0f, 90.0f});
    // The chosen one stands beside the name, as tall as the screen allows.
    GameObject& models = find("CharacterSelect/CharacterModels");
    Place(models, kCentre, {-450.0f, -20.0f}, {200.0f, 400.0f});
    for (GameObject* model : models.Children()) {
        Stretch(*model);
    }
    button(nullptr, "CharacterSelect/SelectNextCharacter", "Next", kCentre, {-170.0f, -90.0f}, {300.0f, 64.0f});
    // Its words are the controller's ("Select" or "Selected").
    Place(find("CharacterSelect/SelectCharacter"), kCentre, {170.0f, -90.0f}, {300.0f, 64.0f});
    button(&screens.character, "NavigationButtons/FromCharMenuToMainMenu", "Back", corner, backAt, backSize);

    // Options: the gameplay settings and the graphics screen.
    member(screens.options, Heading(world, "OptionsTitle", navigation, "OPTIONS").gameObject());
    button(&screens.options, "NavigationButtons/FromOptionsMenuToGameplayMenu", "Gameplay", kCentre, {0.0f, 40.0f});
    button(&screens.options, "NavigationButtons/FromOptionsMenuToGraphicsMenu", "Graphics", kCentre, {0.0f, -40.0f});
    button(&screens.options, "NavigationButtons/FromOptionsMenuToMainMenu", "Back", corner, backAt, backSize);

    // Gameplay settings: a label left of each slider.
    GameObject& settings = find("GameplayMenu");
    Stretch(settings);
    member(screens.gameplay, settings);
    member(screens.gameplay, Heading(world, "GameplayTitle", settings, "GAMEPLAY").gameObject());
    float y = 80.0f;
    for (auto [slider, words] : {std::pair{"BrightnessSlider", "Brightness"}, std::pair{"ContrastSlider", "Contrast"},
                                 std::pair{"SoundSlider", "Sound"}}) {
        Place(find(std::string("GameplayMenu/") + slider), kCentre, {150.0f, y}, {460.0f, 48.0f});
        Text& label = AddText(world, std::string(slider) + "Label", settings, words);
        Place(label.gameObject(), kCentre, {-240.0f, y}, {260.0f, 48.0f});
        y -= 90.0f;
    }
    button(&screens.gameplay, "NavigationButtons/FromGameplayMenuToOptionsMenu", "Back", corner, backAt, backSize);

    // Graphics: the platform's screen; the picture's brightness is a gameplay setting here.
    member(screens.graphics, Heading(world, "GraphicsTitle", navigation, "GRAPHICS").gameObject());
    Text& quality = AddText(world, "GraphicsText", navigation, "Quality: automatic");
    Place(quality.gameObject(), kCentre, {0.0f, 20.0f}, {700.0f, 48.0f});
    member(screens.graphics, quality.gameObject());
    button(&screens.graphics, "NavigationButtons/FromGraphicsMenuToOptionsMenu", "Back", corner, backAt, backSize);

    // Achievements: the title over the bar, the ratio and the badge, the rows below.
    GameObject& achievements = find("AchievementsScreen");
    member(screens.achievements, achievements);
    Heading(world, "AchievementsTitle", achievements, "ACHIEVEMENTS");
    button(nullptr, "AchievementsScreen/OnBackButtonClick", "Back", corner, backAt, backSize);
    screens.ShowOn(anim.AddState(kMainMenuToAchievementsMenu), &screens.achievements);
    screens.ShowOn(anim.AddState(kAchievementsMenuToMainMenu), &screens.main);

    // The level list, over every screen while it is open; closing it comes back to the main screen.
    GameObject& list = find("LevelSelectMenu");
    Stretch(list);
    Backdrop(list);
    Heading(world, "LevelListTitle", list, "CHOOSE A MISSION");
    Place(find("LevelSelectMenu/levelItemsContainer"), kCentre, {0.0f, 10.0f}, {1100.0f, 360.0f});
    button(nullptr, "LevelSelectMenu/closeLevelSelect", "Back", corner, backAt, backSize);
    button(nullptr, "LevelSelectMenu/moreMissionOpen", "More missions", {1.0f, 0.0f}, {-170.0f, 56.0f},
           {280.0f, 56.0f});
    screens.ShowOn(anim.AddState("LevelSelect_on"), nullptr);
    screens.ShowOn(anim.AddState("LevelSelect_off"), &screens.main);

    // The more-missions panel, over the list when opened.
    GameObject& missions = find("MoreMissionPanel");
    Stretch(missions);
    Backdrop(missions);
    Heading(world, "MoreMissionTitle", missions, "MORE MISSIONS");
    Place(find("MoreMissionPanel/pnl_MissionItemsContainer"), kCentre, {0.0f, 0.0f}, {900.0f, 420.0f});
    button(nullptr, "MoreMissionPanel/moreMissionClose", "Close", corner, backAt, backSize);

    // The popup: the screen dimmed behind it and out of the pointer's reach, a box in the middle, its message
    // above its two buttons.
    GameObject& popup = find("PopUp");
    Stretch(popup);
    Backdrop(popup, {0.0f, 0.0f, 0.0f, 0.55f});
    GameObject& box = world.CreateGameObject("PopUpBox", &popup);
    Place(box, kCentre, {0.0f, 0.0f}, {760.0f, 320.0f});
    box.AddComponent<Image>().color = {0.16f, 0.19f, 0.27f, 1.0f};
    GameObject& detail = find("PopUp/detailText");
    Place(detail, kCentre, {0.0f, 60.0f}, {700.0f, 60.0f});
    button(nullptr, "PopUp/AcceptButton", "YES", kCentre, {-150.0f, -90.0f}, {240.0f, 64.0f});
    // The deny button's words are the popup's ("NO", or the notice's own).
    GameObject& deny = find("PopUp/DenyButton");
    Place(deny, kCentre, {150.0f, -90.0f}, {240.0f, 64.0f});
    // A notice has only its close button, which then sits in the middle.
    Ref<GameObject> accept(find("PopUp/AcceptButton"));
    Ref<RectTransform> denyRect(*deny.GetComponent<RectTransform>());
    anim.AddState("ShowPopup").Event("layout", [accept, denyRect] {
        const GameObject* yes = accept.Get();
        if (RectTransform* rect = denyRect.Get()) {
            rect->anchoredPosition.x = yes != nullptr && yes->ActiveSelf() ? 150.0f : 0.0f;
        }
    });
    // Over the box.
    detail.SetAsLastSibling();
    find("PopUp/AcceptButton").SetAsLastSibling();
    deny.SetAsLastSibling();

    // The navigation's moves, each onto its screen.
    const MenuNavigationController* nav = root.GetComponent<MenuNavigationController>();
    const std::pair<const std::string*, std::vector<Ref<CanvasGroup>>*> moves[] = {
        {&nav->MainMenuToStartMenu, &screens.start},          {&nav->StartMenuToMainMenu, &screens.main},
        {&nav->StartMenuToLevelSelectMenu, &screens.browser}, {&nav->LevelSelectMenuToStartMenu, &screens.start},
        {&nav->StartMenuToLoadSlotMenu, &screens.load},       {&nav->LoadSlotMenuToStartMenu, &screens.start},
        {&nav->MainMenuToCharMenu, &screens.character},       {&nav->CharMenuToMainMenu, &screens.main},
        {&nav->MainMenuToOptionsMenu, &screens.options},      {&nav->OptionsMenuToMainMenu, &screens.main},
        {&nav->OptionsMenuToGameplayMenu, &screens.gameplay}, {&nav->GameplayMenuToOptionsMenu, &screens.options},
        {&nav->OptionsMenuToGraphicsMenu, &screens.graphics}, {&nav->GraphicsMenuToOptionsMenu, &screens.options},
    };
    for (const auto& [state, screen] : moves) {
        screens.ShowOn(anim.AddState(*state), screen);
    }
    screens.ShowMain();

    // The popup comes up over every screen and over the level list (its notice about missing missions), so it is
    // drawn after them; the fader stays over it.
    popup.SetAsLastSibling();
    find("Fader").SetAsLastSibling();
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
    // No backdrop of its own: the background picture behind the canvas is the menu's.
    root.AddComponent<Canvas>();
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
    // Cards numbered as they are made, for their place on the row.
    auto made = std::make_shared<int>(0);
    levels.levelItemsConfiguration = {
        {std::string(keys::kBattleRoyaleMode), true, "Last one standing", false, std::string(scenes::kBattleRoyale),
         MapCard("level_battle_royale", 256, 144, Sky::Day)},
        {std::string(keys::kCampaignMode), true, "Five objectives", false, std::string(scenes::kCampaign),
         MapCard("level_campaign", 256, 144, Sky::Harbour)},
        {"Night Drop", false, "", true, std::string(scenes::kBattleRoyale), MapCard("level_locked", 256, 144, Sky::Night, true)},
    };
    levels.itemTemplate = [made, count = static_cast<int>(levels.levelItemsConfiguration.size())](
                              World& w) -> GameObject& { return LevelItemCard(w, (*made)++, count); };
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
    BuildAchievements(world, root, buttons, anim);

    // The menu's scene-change fader.
    GameObject& fader = AddWidget(world, "Fader", root);
    fader.AddComponent<Fader>();
    fader.AddComponent<Animator>().AddState("Fader In");

    LayOutMenu(world, root, anim);
}

} // namespace dz::content
