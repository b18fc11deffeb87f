#include "content/MenuScenes.hpp"

#include "boot/InitialScene.hpp"
#include "content/Pictures.hpp"
#include "content/Progression.hpp"
#include "content/Widgets.hpp"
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
#include "platform/render/EventSystem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "platform/ui/Text.hpp"
#include "progression/AchievementsUI.hpp"
#include "progression/DynamicMissionScreen.hpp"
#include "shared/Fader.hpp"
#include "shared/PrefKeys.hpp"
#include "shared/names/Boot.hpp"
#include "shared/names/MainMenu.hpp"
#include "shared/names/Sounds.hpp"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace dz::content {

namespace {

namespace menu = names::main_menu;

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
    GameObject& entry = world.CreateGameObject(std::string(menu::kLevelItem));
    auto& item = entry.AddComponent<LevelSelectItem>();
    entry.AddComponent<Button>().onClick.AddPersistentListener(
        BindRef(Ref<LevelSelectItem>(item), &LevelSelectItem::loadThisLevel));
    float x = (static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f) * 360.0f;
    Place(entry, kCentre, {x, 0.0f}, {330.0f, 340.0f});
    item.LevelImage = AddImage(world, std::string(menu::kLevelImage), entry);
    Place(item.LevelImage.Get()->gameObject(), kTop, {0.0f, -95.0f}, {300.0f, 170.0f});
    item.levelCount = AddText(world, std::string(menu::kLevelCount), entry);
    Place(item.levelCount.Get()->gameObject(), {0.0f, 1.0f}, {44.0f, -40.0f}, {60.0f, 60.0f});
    item.levelCount.Get()->color = kAccent;
    item.levelName = AddText(world, std::string(menu::kLevelName), entry);
    Place(item.levelName.Get()->gameObject(), kBottom, {0.0f, 105.0f}, {300.0f, 56.0f});
    item.levelSubName = AddText(world, std::string(menu::kLevelSubName), entry);
    Place(item.levelSubName.Get()->gameObject(), kBottom, {0.0f, 50.0f}, {300.0f, 40.0f});
    item.levelSubName.Get()->color = {0.75f, 0.80f, 0.88f, 1.0f};
    GameObject& lock = AddWidget(world, std::string(menu::kLockIcon), entry);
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

// What the menu's builders made and its screens' layout places: typed references, handed from the one to the
// other, so that nothing is found again by name.
struct NavigationParts {
    MenuNavigationController* controller = nullptr;
    GameObject* buttons = nullptr;
    GameObject* FromMainMenuToStartMenu = nullptr;
    GameObject* FromStartMenuToMainMenu = nullptr;
    GameObject* FromStartMenuToNewGame = nullptr;
    GameObject* FromLevelSelectMenuToStartMenu = nullptr;
    GameObject* FromStartMenuToLoadSlotMenu = nullptr;
    GameObject* FromLoadSlotMenuToStartMenu = nullptr;
    GameObject* FromMainMenuToCharMenu = nullptr;
    GameObject* FromCharMenuToMainMenu = nullptr;
    GameObject* FromMainMenuToOptionsMenu = nullptr;
    GameObject* FromOptionsMenuToMainMenu = nullptr;
    GameObject* FromOptionsMenuToGameplayMenu = nullptr;
    GameObject* FromGameplayMenuToOptionsMenu = nullptr;
    GameObject* FromOptionsMenuToGraphicsMenu = nullptr;
    GameObject* FromGraphicsMenuToOptionsMenu = nullptr;
};

struct BrowserParts {
    GameObject* screen = nullptr;
    Text* title = nullptr;
    GameObject* image = nullptr;
    GameObject* description = nullptr;
    GameObject* changeLevel = nullptr;
    GameObject* playLevel = nullptr;
};

struct CharacterParts {
    GameObject* screen = nullptr;
    GameObject* name = nullptr;
    GameObject* models = nullptr;
    GameObject* selectNext = nullptr;
    GameObject* select = nullptr;
};

struct SettingsParts {
    GameObject* screen = nullptr;
    GameObject* brightness = nullptr;
    GameObject* contrast = nullptr;
    GameObject* sound = nullptr;
};

struct MenuParts {
    GameObject* panels = nullptr;
    // The main screen's own buttons, and the controller's panel switches that have no place on any screen.
    GameObject* mainButtons = nullptr;
    GameObject* rateUs = nullptr;
    GameObject* privacyPolicy = nullptr;
    GameObject* moreGames = nullptr;
    GameObject* quit = nullptr;
    GameObject* removeAds = nullptr;
    GameObject* newGame = nullptr;
    std::vector<GameObject*> unseen;
    GameObject* nextBackground = nullptr;
    GameObject* showStartDetail = nullptr;
    // The popup.
    GameObject* popup = nullptr;
    GameObject* detail = nullptr;
    GameObject* accept = nullptr;
    GameObject* deny = nullptr;
    // The level list and the more-missions panel it opens.
    GameObject* list = nullptr;
    GameObject* levelItems = nullptr;
    GameObject* closeLevelSelect = nullptr;
    GameObject* moreMissionOpen = nullptr;
    GameObject* missions = nullptr;
    GameObject* missionItems = nullptr;
    GameObject* moreMissionClose = nullptr;
    NavigationParts navigation;
    BrowserParts browser;
    CharacterParts characters;
    SettingsParts settings;
    GameObject* achievements = nullptr;
    GameObject* achievementsBack = nullptr;
    GameObject* fader = nullptr;
};

// The screen moves, one button each, named after the operation; the states are the animator's.
NavigationParts BuildNavigation(World& world, GameObject& root, Animator& anim)
{
    NavigationParts parts;
    auto& navigation = root.AddComponent<MenuNavigationController>();
    parts.controller = &navigation;
    navigation.MenuButtonsAnimator = anim;
    navigation.newGameSceneName = std::string(scenes::kBattleRoyale);
    navigation.UseLevelSelectMenu = true;
    navigation.ButtonClickSFX = names::sounds::kClick;
    navigation.MainMenuSFX = names::sounds::kMenuStart;
    for (const std::string* state :
         {&navigation.MainMenuToStartMenu, &navigation.StartMenuToMainMenu, &navigation.StartMenuToLevelSelectMenu,
          &navigation.LevelSelectMenuToStartMenu, &navigation.StartMenuToLoadSlotMenu,
          &navigation.LoadSlotMenuToStartMenu, &navigation.MainMenuToCharMenu, &navigation.CharMenuToMainMenu,
          &navigation.MainMenuToOptionsMenu, &navigation.OptionsMenuToMainMenu, &navigation.OptionsMenuToGameplayMenu,
          &navigation.GameplayMenuToOptionsMenu, &navigation.OptionsMenuToGraphicsMenu,
          &navigation.GraphicsMenuToOptionsMenu}) {
        anim.AddState(*state);
    }
    parts.buttons = &AddWidget(world, std::string(menu::kNavigationButtons), root);
    using Nav = MenuNavigationController;
    struct Move {
        std::string_view name;
        void (Nav::*op)();
        GameObject* NavigationParts::*part;
    };
    const Move moves[] = {
        {menu::kFromMainMenuToStartMenu, &Nav::FromMainMenuToStartMenu, &NavigationParts::FromMainMenuToStartMenu},
        {menu::kFromStartMenuToMainMenu, &Nav::FromStartMenuToMainMenu, &NavigationParts::FromStartMenuToMainMenu},
        {menu::kFromStartMenuToNewGame, &Nav::FromStartMenuToNewGame, &NavigationParts::FromStartMenuToNewGame},
        {menu::kFromLevelSelectMenuToStartMenu, &Nav::FromLevelSelectMenuToStartMenu,
         &NavigationParts::FromLevelSelectMenuToStartMenu},
        {menu::kFromStartMenuToLoadSlotMenu, &Nav::FromStartMenuToLoadSlotMenu,
         &NavigationParts::FromStartMenuToLoadSlotMenu},
        {menu::kFromLoadSlotMenuToStartMenu, &Nav::FromLoadSlotMenuToStartMenu,
         &NavigationParts::FromLoadSlotMenuToStartMenu},
        {menu::kFromMainMenuToCharMenu, &Nav::FromMainMenuToCharMenu, &NavigationParts::FromMainMenuToCharMenu},
        {menu::kFromCharMenuToMainMenu, &Nav::FromCharMenuToMainMenu, &NavigationParts::FromCharMenuToMainMenu},
        {menu::kFromMainMenuToOptionsMenu, &Nav::FromMainMenuToOptionsMenu,
         &NavigationParts::FromMainMenuToOptionsMenu},
        {menu::kFromOptionsMenuToMainMenu, &Nav::FromOptionsMenuToMainMenu,
         &NavigationParts::FromOptionsMenuToMainMenu},
        {menu::kFromOptionsMenuToGameplayMenu, &Nav::FromOptionsMenuToGameplayMenu,
         &NavigationParts::FromOptionsMenuToGameplayMenu},
        {menu::kFromGameplayMenuToOptionsMenu, &Nav::FromGameplayMenuToOptionsMenu,
         &NavigationParts::FromGameplayMenuToOptionsMenu},
        {menu::kFromOptionsMenuToGraphicsMenu, &Nav::FromOptionsMenuToGraphicsMenu,
         &NavigationParts::FromOptionsMenuToGraphicsMenu},
        {menu::kFromGraphicsMenuToOptionsMenu, &Nav::FromGraphicsMenuToOptionsMenu,
         &NavigationParts::FromGraphicsMenuToOptionsMenu},
    };
    for (const Move& move : moves) {
        parts.*move.part = &AddButton(world, std::string(move.name), *parts.buttons, navigation, move.op).gameObject();
    }
    return parts;
}

// The single-card level browser.
BrowserParts BuildLevelBrowser(World& world, GameObject& root)
{
    BrowserParts parts;
    GameObject& screen = AddWidget(world, std::string(menu::kLevelBrowser), root);
    parts.screen = &screen;
    auto& browser = screen.AddComponent<LevelSelectMenuController>();
    parts.title = &AddText(world, std::string(menu::kLevelTitleText), screen);
    browser.LevelTitleText = *parts.title;
    Text& description = AddText(world, std::string(menu::kLevelDescriptionText), screen);
    parts.description = &description.gameObject();
    browser.LevelDescriptionText = description;
    Image& picture = AddImage(world, std::string(menu::kLevelImage), screen);
    parts.image = &picture.gameObject();
    browser.LevelImage = picture;
    browser.AllLevelsData = {
        {"Drop Zone", "Jump, land, and be the last one standing.", std::string(scenes::kBattleRoyale),
         MapCard("card_battle_royale", 512, 288, Sky::Day), std::string(keys::kBattleRoyaleMode)},
        {"Operation Harbour", "Five objectives through the old harbour.", std::string(scenes::kCampaign),
         MapCard("card_campaign", 512, 288, Sky::Harbour), std::string(keys::kCampaignMode)},
        {"Second Wave", "Back in the air for another round.", std::string(scenes::kBattleRoyale),
         MapCard("card_second_wave", 512, 288, Sky::Dusk), std::string(keys::kBattleRoyaleMode)},
    };
    parts.changeLevel =
        &AddButton(world, std::string(menu::kChangeLevel), screen, browser, &LevelSelectMenuController::ChangeLevel)
             .gameObject();
    parts.playLevel =
        &AddButton(world, std::string(menu::kPlayLevel), screen, browser, &LevelSelectMenuController::PlayLevel)
             .gameObject();
    return parts;
}

// Three characters, each its own model in the menu scene.
CharacterParts BuildCharacterSelect(World& world, GameObject& root)
{
    CharacterParts parts;
    GameObject& screen = AddWidget(world, std::string(menu::kCharacterSelect), root);
    parts.screen = &screen;
    auto& characters = screen.AddComponent<CharacterSelectMenuController>();
    Text& name = AddText(world, std::string(menu::kCharacterNameText), screen);
    parts.name = &name.gameObject();
    characters.CharacterNameText = name;
    GameObject& models = AddWidget(world, std::string(menu::kCharacterModels), screen);
    parts.models = &models;
    struct Look {
        const char* name;
        glm::vec3 uniform;
        glm::vec3 band;
    };
    constexpr Look kLooks[] = {{"Ranger", {0.30f, 0.40f, 0.22f}, {0.95f, 0.70f, 0.20f}},
                               {"Viper", {0.22f, 0.24f, 0.30f}, {0.85f, 0.20f, 0.20f}},
                               {"Nomad", {0.62f, 0.52f, 0.36f}, {0.25f, 0.55f, 0.85f}}};
    for (const Look& look : kLooks) {
        // The model as the player meets it on the screen: a picture of the soldier in the character's colours.
        Image& picture = AddImage(world, std::string(menu::kCharacterModelPrefix) + look.name, models);
        picture.sprite = CharacterPicture(std::string("character_") + look.name, look.uniform, look.band);
        GameObject& model = picture.gameObject();
        characters.AllCharacters.push_back({look.name, model});
    }
    parts.selectNext = &AddButton(world, std::string(menu::kSelectNextCharacter), screen, characters,
                                  &CharacterSelectMenuController::SelectNextCharacter)
                            .gameObject();
    Button& select = AddButton(world, std::string(menu::kSelectCharacter), screen, characters,
                               &CharacterSelectMenuController::SelectCharacter);
    characters.SelectButtonText = select.gameObject().AddComponent<Text>();
    parts.select = &select.gameObject();
    return parts;
}

// The gameplay options: brightness and contrast on the menu camera's effect, and the sound volume.
SettingsParts BuildSettings(World& world, GameObject& root)
{
    SettingsParts parts;
    GameObject& camera = world.CreateGameObject(std::string(menu::kMenuCamera));
    camera.AddComponent<Camera>();
    auto& effect = camera.AddComponent<BrightnessEffect>();
    effect.shader = "BrightnessContrast";

    GameObject& screen = AddWidget(world, std::string(menu::kGameplayMenu), root);
    parts.screen = &screen;
    auto& settings = screen.AddComponent<GameplayMenuController>();
    settings._BrightnessEffect = effect;
    Slider& brightness = AddSlider(world, std::string(menu::kBrightnessSlider), screen, 0.5f, 1.5f);
    Slider& contrast = AddSlider(world, std::string(menu::kContrastSlider), screen, 0.5f, 1.5f);
    Slider& sound = AddSlider(world, std::string(menu::kSoundSlider), screen, 0.0f, 1.0f);
    settings.BrightnessSlider = brightness;
    settings.ContrastSlider = contrast;
    settings.SoundSlider = sound;
    parts.brightness = &brightness.gameObject();
    parts.contrast = &contrast.gameObject();
    parts.sound = &sound.gameObject();
    Ref<GameplayMenuController> ref(settings);
    brightness.onValueChanged.AddPersistentListener(BindRef(ref, &GameplayMenuController::SetBrightness));
    contrast.onValueChanged.AddPersistentListener(BindRef(ref, &GameplayMenuController::SetContrast));
    sound.onValueChanged.AddPersistentListener(BindRef(ref, &GameplayMenuController::SetSounds));
    return parts;
}

// The picture behind the menu, one of three, the first drawn at random; a click steps to the next. Hands back
// that button.
GameObject& BuildBackground(World& world, GameObject& buttons)
{
    GameObject& background = world.CreateGameObject(std::string(menu::kBackground));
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
    return AddButton(world, std::string(menu::kNextBackground), buttons, changer, &BackgroundChanger::OnClick)
        .gameObject();
}

// The achievements screen. Its rows are built on the menu's first frame, so every row has shown its achievement
// (and set its completed flag) before the player opens it; opening attaches the screen to the store, which
// recounts the bar and the badge. The open button on the main screen is named after that operation.
void BuildAchievements(World& world, GameObject& root, GameObject& buttons, Animator& anim, MenuParts& parts)
{
    AchievementsUI& screen = BuildAchievementsScreen(world, &root);
    parts.achievements = &screen.gameObject();
    Ref<Animator> animator(anim);
    Ref<AchievementsUI> target(screen);
    auto move = [animator, target](std::string_view state) {
        return [animator, target, state] {
            if (Animator* a = animator.Get()) {
                a->Play(std::string(state));
            }
            if (AchievementsUI* ui = target.Get()) {
                MenuNavigationController::PlayButtonClick(ui->GetWorld());
            }
        };
    };
    anim.AddState(std::string(menu::kMainMenuToAchievementsMenuState));
    anim.AddState(std::string(menu::kAchievementsMenuToMainMenuState));
    Button& open = AddButton(world, std::string(menu::kShowStartDetail), buttons);
    open.onClick.AddPersistentListener(move(menu::kMainMenuToAchievementsMenuState));
    open.onClick.AddPersistentListener(ShowStartDetailAction(screen));
    parts.showStartDetail = &open.gameObject();
    Button& back = AddButton(world, std::string(menu::kOnBackButtonClick), screen.gameObject());
    back.onClick.AddPersistentListener(BindRef(target, &AchievementsUI::OnBackButtonClick));
    back.onClick.AddPersistentListener(move(menu::kAchievementsMenuToMainMenuState));
    parts.achievementsBack = &back.gameObject();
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

void Member(std::vector<Ref<CanvasGroup>>& screen, GameObject& o)
{
    screen.emplace_back(GroupOf(o));
}

// A button of a screen, worded and placed; one of no screen (nullptr) shows wherever its parent does.
void Worded(std::vector<Ref<CanvasGroup>>* screen, GameObject& o, std::string_view words, glm::vec2 anchor,
            glm::vec2 at, glm::vec2 size = kMainButton)
{
    Caption(o, words);
    Place(o, anchor, at, size);
    if (screen != nullptr) {
        Member(*screen, o);
    }
}

// The way back from a screen, in its lower left corner.
void Back(std::vector<Ref<CanvasGroup>>* screen, GameObject& o, std::string_view words = "Back")
{
    Worded(screen, o, words, kBottomLeft, {140.0f, 56.0f}, {220.0f, 56.0f});
}

// The screens are laid out once everything is built, each from the parts its builder handed back. The words on
// them and the new objects (titles, slider labels) are made here, after everything else, so that the objects the
// scene had before keep their places in it.

// Main screen: the title, the column of the game's own buttons, the store's row along the bottom.
void LayOutMainScreen(World& world, const MenuParts& parts, Screens& screens)
{
    const NavigationParts& nav = parts.navigation;
    Stretch(*parts.mainButtons);
    Stretch(*nav.buttons);
    Stretch(*parts.panels);
    Worded(&screens.main, *parts.newGame, "Play", kCentre, {0.0f, 110.0f});
    Worded(&screens.main, *nav.FromMainMenuToStartMenu, "Start game", kCentre, {0.0f, 30.0f});
    Worded(&screens.main, *nav.FromMainMenuToCharMenu, "Characters", kCentre, {0.0f, -50.0f});
    Worded(&screens.main, *nav.FromMainMenuToOptionsMenu, "Options", kCentre, {0.0f, -130.0f});
    Worded(&screens.main, *parts.quit, "Quit", kCentre, {0.0f, -210.0f});
    const glm::vec2 small{240.0f, 48.0f};
    Worded(&screens.main, *parts.rateUs, "Rate us", kBottom, {-390.0f, 44.0f}, small);
    Worded(&screens.main, *parts.removeAds, "Remove ads", kBottom, {-130.0f, 44.0f}, small);
    Worded(&screens.main, *parts.moreGames, "More games", kBottom, {130.0f, 44.0f}, small);
    Worded(&screens.main, *parts.privacyPolicy, "Privacy policy", kBottom, {390.0f, 44.0f}, small);
    Worded(&screens.main, *parts.nextBackground, "Next background", kTopRight, {-130.0f, -40.0f}, {220.0f, 44.0f});
    Worded(&screens.main, *parts.showStartDetail, "Achievements", kTopLeft, {130.0f, -40.0f}, {220.0f, 44.0f});
    Text& title = Heading(world, "Title", *parts.mainButtons, "DROP ZONE", -120.0f);
    Place(title.gameObject(), kTop, {0.0f, -120.0f}, {900.0f, 110.0f});
    Member(screens.main, title.gameObject());
    Text& tagline = AddText(world, "Tagline", *parts.mainButtons, "Jump. Land. Be the last one standing.");
    Place(tagline.gameObject(), kTop, {0.0f, -185.0f}, {900.0f, 40.0f});
    Member(screens.main, tagline.gameObject());
    // The controller's own panel switches and the interstitial have no place on these screens; they stay in the
    // scene for the scripts and bindings that press them.
    for (GameObject* unseen : parts.unseen) {
        Place(*unseen, kBottomLeft, glm::vec2(0.0f), glm::vec2(0.0f));
        GroupOf(*unseen).SetAlpha(0.0f);
    }
}

// Start screen: a new game through the card browser, or a saved one.
void LayOutStartScreen(World& world, const NavigationParts& nav, Screens& screens)
{
    Member(screens.start, Heading(world, "StartTitle", *nav.buttons, "START").gameObject());
    Worded(&screens.start, *nav.FromStartMenuToNewGame, "New game", kCentre, {0.0f, 60.0f});
    Worded(&screens.start, *nav.FromStartMenuToLoadSlotMenu, "Load game", kCentre, {0.0f, -20.0f});
    Back(&screens.start, *nav.FromStartMenuToMainMenu);
}

// Card browser: one level at a time, its picture, name and line.
void LayOutLevelBrowser(const BrowserParts& browser, const NavigationParts& nav, Screens& screens)
{
    Stretch(*browser.screen);
    Member(screens.browser, *browser.screen);
    Place(browser.title->gameObject(), kTop, {0.0f, -80.0f}, {900.0f, 80.0f});
    browser.title->color = kAccent;
    Place(*browser.image, kCentre, {0.0f, 50.0f}, {512.0f, 288.0f});
    Place(*browser.description, kCentre, {0.0f, -135.0f}, {900.0f, 44.0f});
    Worded(nullptr, *browser.changeLevel, "Next level", kCentre, {-200.0f, -225.0f}, {300.0f, 64.0f});
    Worded(nullptr, *browser.playLevel, "Play", kCentre, {200.0f, -225.0f}, {300.0f, 64.0f});
    Back(&screens.browser, *nav.FromLevelSelectMenuToStartMenu);
}

// Saved games: the slots are the platform's; this build has none to show.
void LayOutLoadScreen(World& world, const NavigationParts& nav, Screens& screens)
{
    Member(screens.load, Heading(world, "LoadTitle", *nav.buttons, "SAVED GAMES").gameObject());
    Text& noSaves = AddText(world, "LoadSlotsText", *nav.buttons, "No saved games yet");
    Place(noSaves.gameObject(), kCentre, {0.0f, 20.0f}, {700.0f, 48.0f});
    Member(screens.load, noSaves.gameObject());
    Back(&screens.load, *nav.FromLoadSlotMenuToStartMenu);
}

// Character select: the name shown, the next one, and the choice.
void LayOutCharacterSelect(World& world, const CharacterParts& characters, const NavigationParts& nav, Screens& screens)
{
    Stretch(*characters.screen);
    Member(screens.character, *characters.screen);
    Member(screens.character,
           Heading(world, "CharacterTitle", *characters.screen, "CHOOSE YOUR CHARACTER").gameObject());
    Place(*characters.name, kCentre, {0.0f, 60.0f}, {600.0f, 90.0f});
    // The chosen one stands beside the name, as tall as the screen allows.
    Place(*characters.models, kCentre, {-450.0f, -20.0f}, {200.0f, 400.0f});
    for (GameObject* model : characters.models->Children()) {
        Stretch(*model);
    }
    Worded(nullptr, *characters.selectNext, "Next", kCentre, {-170.0f, -90.0f}, {300.0f, 64.0f});
    // Its words are the controller's ("Select" or "Selected").
    Place(*characters.select, kCentre, {170.0f, -90.0f}, {300.0f, 64.0f});
    Back(&screens.character, *nav.FromCharMenuToMainMenu);
}

// Options: the gameplay settings and the graphics screen.
void LayOutOptions(World& world, const NavigationParts& nav, Screens& screens)
{
    Member(screens.options, Heading(world, "OptionsTitle", *nav.buttons, "OPTIONS").gameObject());
    Worded(&screens.options, *nav.FromOptionsMenuToGameplayMenu, "Gameplay", kCentre, {0.0f, 40.0f});
    Worded(&screens.options, *nav.FromOptionsMenuToGraphicsMenu, "Graphics", kCentre, {0.0f, -40.0f});
    Back(&screens.options, *nav.FromOptionsMenuToMainMenu);
}

// Gameplay settings: a label left of each slider.
void LayOutGameplay(World& world, const SettingsParts& settings, const NavigationParts& nav, Screens& screens)
{
    Stretch(*settings.screen);
    Member(screens.gameplay, *settings.screen);
    Member(screens.gameplay, Heading(world, "GameplayTitle", *settings.screen, "GAMEPLAY").gameObject());
    struct Row {
        GameObject* slider;
        const char* words;
    };
    float y = 80.0f;
    for (const Row& row :
         {Row{settings.brightness, "Brightness"}, Row{settings.contrast, "Contrast"}, Row{settings.sound, "Sound"}}) {
        Place(*row.slider, kCentre, {150.0f, y}, {460.0f, 48.0f});
        Text& label = AddText(world, row.slider->Name() + "Label", *settings.screen, row.words);
        Place(label.gameObject(), kCentre, {-240.0f, y}, {260.0f, 48.0f});
        y -= 90.0f;
    }
    Back(&screens.gameplay, *nav.FromGameplayMenuToOptionsMenu);
}

// Graphics: the platform's screen; the picture's brightness is a gameplay setting here.
void LayOutGraphics(World& world, const NavigationParts& nav, Screens& screens)
{
    Member(screens.graphics, Heading(world, "GraphicsTitle", *nav.buttons, "GRAPHICS").gameObject());
    Text& quality = AddText(world, "GraphicsText", *nav.buttons, "Quality: automatic");
    Place(quality.gameObject(), kCentre, {0.0f, 20.0f}, {700.0f, 48.0f});
    Member(screens.graphics, quality.gameObject());
    Back(&screens.graphics, *nav.FromGraphicsMenuToOptionsMenu);
}

// Achievements: the title over the bar, the ratio and the badge, the rows below.
void LayOutAchievements(World& world, const MenuParts& parts, Screens& screens, Animator& anim)
{
    Member(screens.achievements, *parts.achievements);
    Heading(world, "AchievementsTitle", *parts.achievements, "ACHIEVEMENTS");
    Back(nullptr, *parts.achievementsBack);
    screens.ShowOn(anim.AddState(std::string(menu::kMainMenuToAchievementsMenuState)), &screens.achievements);
    screens.ShowOn(anim.AddState(std::string(menu::kAchievementsMenuToMainMenuState)), &screens.main);
}

// The level list, over every screen while it is open; closing it comes back to the main screen.
void LayOutLevelList(World& world, const MenuParts& parts, Screens& screens, Animator& anim)
{
    Stretch(*parts.list);
    Backdrop(*parts.list);
    Heading(world, "LevelListTitle", *parts.list, "CHOOSE A MISSION");
    Place(*parts.levelItems, kCentre, {0.0f, 10.0f}, {1100.0f, 360.0f});
    Back(nullptr, *parts.closeLevelSelect);
    Worded(nullptr, *parts.moreMissionOpen, "More missions", kBottomRight, {-170.0f, 56.0f}, {280.0f, 56.0f});
    screens.ShowOn(anim.AddState(std::string(menu::kLevelSelectOnState)), nullptr);
    screens.ShowOn(anim.AddState(std::string(menu::kLevelSelectOffState)), &screens.main);
}

// The more-missions panel, over the list when opened.
void LayOutMissions(World& world, const MenuParts& parts)
{
    Stretch(*parts.missions);
    Backdrop(*parts.missions);
    Heading(world, "MoreMissionTitle", *parts.missions, "MORE MISSIONS");
    Place(*parts.missionItems, kCentre, {0.0f, 0.0f}, {900.0f, 420.0f});
    Back(nullptr, *parts.moreMissionClose, "Close");
}

// The popup: the screen dimmed behind it and out of the pointer's reach, a box in the middle, its message above
// its two buttons.
void LayOutPopup(World& world, const MenuParts& parts, Animator& anim)
{
    GameObject& popup = *parts.popup;
    Stretch(popup);
    Backdrop(popup, {0.0f, 0.0f, 0.0f, 0.55f});
    Image& box = AddImage(world, std::string(menu::kPopUpBox), popup);
    box.color = {0.16f, 0.19f, 0.27f, 1.0f};
    Place(box.gameObject(), kCentre, {0.0f, 0.0f}, {760.0f, 320.0f});
    Place(*parts.detail, kCentre, {0.0f, 60.0f}, {700.0f, 60.0f});
    Worded(nullptr, *parts.accept, "YES", kCentre, {-150.0f, -90.0f}, {240.0f, 64.0f});
    // The deny button's words are the popup's ("NO", or the notice's own).
    RectTransform& denyPlace = Place(*parts.deny, kCentre, {150.0f, -90.0f}, {240.0f, 64.0f});
    // A notice has only its close button, which then sits in the middle.
    Ref<GameObject> accept(*parts.accept);
    Ref<RectTransform> denyRect(denyPlace);
    anim.AddState(std::string(menu::kShowPopupState)).Event("layout", [accept, denyRect] {
        const GameObject* yes = accept.Get();
        if (RectTransform* rect = denyRect.Get()) {
            rect->anchoredPosition.x = yes != nullptr && yes->ActiveSelf() ? 150.0f : 0.0f;
        }
    });
    // Over the box.
    parts.detail->SetAsLastSibling();
    parts.accept->SetAsLastSibling();
    parts.deny->SetAsLastSibling();
}

// The navigation's moves, each onto its screen.
void TieMoves(const MenuNavigationController& nav, Screens& screens, Animator& anim)
{
    const std::pair<const std::string*, std::vector<Ref<CanvasGroup>>*> moves[] = {
        {&nav.MainMenuToStartMenu, &screens.start},          {&nav.StartMenuToMainMenu, &screens.main},
        {&nav.StartMenuToLevelSelectMenu, &screens.browser}, {&nav.LevelSelectMenuToStartMenu, &screens.start},
        {&nav.StartMenuToLoadSlotMenu, &screens.load},       {&nav.LoadSlotMenuToStartMenu, &screens.start},
        {&nav.MainMenuToCharMenu, &screens.character},       {&nav.CharMenuToMainMenu, &screens.main},
        {&nav.MainMenuToOptionsMenu, &screens.options},      {&nav.OptionsMenuToMainMenu, &screens.main},
        {&nav.OptionsMenuToGameplayMenu, &screens.gameplay}, {&nav.GameplayMenuToOptionsMenu, &screens.options},
        {&nav.OptionsMenuToGraphicsMenu, &screens.graphics}, {&nav.GraphicsMenuToOptionsMenu, &screens.options},
    };
    for (const auto& [state, screen] : moves) {
        screens.ShowOn(anim.AddState(*state), screen);
    }
}

void LayOutMenu(World& world, const MenuParts& parts, Animator& anim)
{
    Screens screens;
    LayOutMainScreen(world, parts, screens);
    LayOutStartScreen(world, parts.navigation, screens);
    LayOutLevelBrowser(parts.browser, parts.navigation, screens);
    LayOutLoadScreen(world, parts.navigation, screens);
    LayOutCharacterSelect(world, parts.characters, parts.navigation, screens);
    LayOutOptions(world, parts.navigation, screens);
    LayOutGameplay(world, parts.settings, parts.navigation, screens);
    LayOutGraphics(world, parts.navigation, screens);
    LayOutAchievements(world, parts, screens, anim);
    LayOutLevelList(world, parts, screens, anim);
    LayOutMissions(world, parts);
    LayOutPopup(world, parts, anim);
    TieMoves(*parts.navigation.controller, screens, anim);
    screens.ShowMain();
    // The popup comes up over every screen and over the level list (its notice about missing missions), so it is
    // drawn after them; the fader stays over it.
    parts.popup->SetAsLastSibling();
    parts.fader->SetAsLastSibling();
}

} // namespace

void BuildBoot(World& world)
{
    AddPersistentManagers(world);
    GameObject& screen = world.CreateGameObject(std::string(names::boot::kBoot));
    screen.AddComponent<Canvas>();
    auto& boot = screen.AddComponent<InitialScene>();
    Image& bar = AddImage(world, std::string(names::boot::kLoader), screen);
    bar.SetFillAmount(0.0f);
    boot.loader = bar;
}

void BuildMainMenu(World& world)
{
    AddPersistentManagers(world);
    MenuParts parts;
    // The menu's focus: the keyboard controller on the root keeps it; the level list and the navigation move it.
    GameObject& events = world.CreateGameObject(std::string(menu::kEventSystem));
    auto& eventSystem = events.AddComponent<EventSystem>();
    GameObject& root = world.CreateGameObject(std::string(menu::kMainMenu));
    // No backdrop of its own: the background picture behind the canvas is the menu's.
    root.AddComponent<Canvas>();
    auto& anim = root.AddComponent<Animator>();
    auto& controller = root.AddComponent<MainMenuController>();
    root.AddComponent<MainMenu_KeyboardController>().eventSystem = eventSystem;
    controller.newGameSceneName = std::string(scenes::kBattleRoyale);
    controller.quickSaveSlotID = 0;

    // Top-level panels and option sub-panels, switched by the open operations.
    GameObject& panels = AddWidget(world, std::string(menu::kPanels), root);
    parts.panels = &panels;
    controller.MainOptionsPanel = AddPanel(world, std::string(menu::kMainOptionsPanel), panels, true);
    controller.StartGameOptionsPanel = AddPanel(world, std::string(menu::kStartGameOptionsPanel), panels);
    controller.moreGamesPanel = AddPanel(world, std::string(menu::kMoreGamesPanel), panels);
    controller.ReconfigPanel = AddPanel(world, std::string(menu::kReconfigPanel), panels);
    controller.GamePanel = AddPanel(world, std::string(menu::kGamePanel), panels, true);
    controller.ControlsPanel = AddPanel(world, std::string(menu::kControlsPanel), panels);
    controller.GfxPanel = AddPanel(world, std::string(menu::kGfxPanel), panels);
    controller.LoadGamePanel = AddPanel(world, std::string(menu::kLoadGamePanel), panels);

    GameObject& buttons = AddWidget(world, std::string(menu::kMainButtons), root);
    parts.mainButtons = &buttons;
    using Menu = MainMenuController;
    auto button = [&](std::string_view name, void (Menu::*op)()) -> GameObject* {
        return &AddButton(world, std::string(name), buttons, controller, op).gameObject();
    };
    parts.rateUs = button(menu::kRateUs, &Menu::RateUs);
    parts.privacyPolicy = button(menu::kPrivacyPolicy, &Menu::PrivacyPolicy);
    parts.moreGames = button(menu::kMoreGames, &Menu::MoreGames);
    parts.quit = button(menu::kQuit, &Menu::Quit);
    parts.removeAds = button(menu::kRemoveAds, &Menu::RemoveAds);
    parts.newGame = button(menu::kNewGame, &Menu::newGame);
    const std::pair<std::string_view, void (Menu::*)()> unseen[] = {
        {menu::kShowAD, &Menu::ShowAD},
        {menu::kOpenOptions, &Menu::openOptions},
        {menu::kOpenStartGameOptions, &Menu::openStartGameOptions},
        {menu::kOpenReconfig, &Menu::openReconfig},
        {menu::kOpenOptionsGame, &Menu::openOptions_Game},
        {menu::kOpenOptionsControls, &Menu::openOptions_Controls},
        {menu::kOpenOptionsGfx, &Menu::openOptions_Gfx},
        {menu::kOpenContinueLoad, &Menu::openContinue_Load},
        {menu::kOpenMoreGames, &Menu::openMoreGames},
        {menu::kCloseMoreGames, &Menu::CloseMoreGames},
        {menu::kBackOptions, &Menu::back_options},
        {menu::kBackOptionsPanels, &Menu::back_options_panels},
    };
    for (const auto& entry : unseen) {
        parts.unseen.push_back(button(entry.first, entry.second));
    }

    // The popup: hidden until "ShowPopup", the deny button carrying its own label.
    GameObject& popup = AddPanel(world, std::string(menu::kPopUp), root);
    parts.popup = &popup;
    popup.AddComponent<dialogBox>();
    Text& detail = AddText(world, std::string(menu::kDetailText), popup);
    controller.detailText = detail;
    parts.detail = &detail.gameObject();
    Button& accept = AddButton(world, std::string(menu::kAcceptButton), popup);
    controller.AcceptButton = accept;
    parts.accept = &accept.gameObject();
    Button& deny = AddButton(world, std::string(menu::kDenyButton), popup);
    controller.DenyButton = deny;
    parts.deny = &deny.gameObject();
    parts.deny->AddComponent<Text>().SetText("NO");
    anim.AddState(std::string(menu::kShowPopupState)).Show(popup);
    anim.AddState(std::string(menu::kDismissPopUpState)).Hide(popup);

    // The level list, with the more-missions panel it opens.
    auto& levels = root.AddComponent<LevelSelectManager>();
    GameObject& list = AddPanel(world, std::string(menu::kLevelSelectMenu), root);
    parts.list = &list;
    levels.levelSelectMenu = list;
    parts.levelItems = &AddWidget(world, std::string(menu::kLevelItemsContainer), list);
    levels.levelItemsContainer = *parts.levelItems;
    // Cards numbered as they are made, for their place on the row.
    auto made = std::make_shared<int>(0);
    levels.levelItemsConfiguration = {
        {std::string(keys::kBattleRoyaleMode), true, "Last one standing", false, std::string(scenes::kBattleRoyale),
         MapCard("level_battle_royale", 256, 144, Sky::Day)},
        {std::string(keys::kCampaignMode), true, "Five objectives", false, std::string(scenes::kCampaign),
         MapCard("level_campaign", 256, 144, Sky::Harbour)},
        {"Night Drop", false, "", true, std::string(scenes::kBattleRoyale),
         MapCard("level_locked", 256, 144, Sky::Night, true)},
    };
    levels.itemTemplate = [made, count = static_cast<int>(levels.levelItemsConfiguration.size())](
                              World& w) -> GameObject& { return LevelItemCard(w, (*made)++, count); };
    parts.closeLevelSelect =
        &AddButton(world, std::string(menu::kCloseLevelSelect), list, levels, &LevelSelectManager::closeLevelSelect)
             .gameObject();
    parts.moreMissionOpen =
        &AddButton(world, std::string(menu::kMoreMissionOpen), list, levels, &LevelSelectManager::moreMissionOpen)
             .gameObject();
    anim.AddState(std::string(menu::kLevelSelectOnState)).Show(list);
    anim.AddState(std::string(menu::kLevelSelectOffState)).Hide(list);

    MissionPanel missions = BuildMissionPanel(world, &root);
    parts.missions = missions.panel;
    parts.missionItems = missions.screen->pnl_MissionItemsContainer.Get();
    parts.moreMissionClose = &AddButton(world, std::string(menu::kMoreMissionClose), *missions.panel, levels,
                                        &LevelSelectManager::moreMissionClose)
                                  .gameObject();
    Ref<CanvasGroup> missionGroup(missions.group);
    anim.AddState(std::string(menu::kMoreMissionOpenState)).Event("open", [missionGroup] {
        SetOpen(missionGroup, true);
    });
    anim.AddState(std::string(menu::kMoreMissionCloseState)).Event("close", [missionGroup] {
        SetOpen(missionGroup, false);
    });

    for (std::string_view state : {menu::kButtonTweenOnState, menu::kButtonTweenOffState, menu::kOptTweenOnState,
                                   menu::kOptTweenOffState, menu::kOpenMoreGamesState}) {
        anim.AddState(std::string(state));
    }

    parts.nextBackground = &BuildBackground(world, buttons);
    parts.navigation = BuildNavigation(world, root, anim);
    parts.browser = BuildLevelBrowser(world, root);
    parts.characters = BuildCharacterSelect(world, root);
    parts.settings = BuildSettings(world, root);
    BuildAchievements(world, root, buttons, anim, parts);

    // The menu's scene-change fader.
    GameObject& fader = AddWidget(world, std::string(menu::kFader), root);
    parts.fader = &fader;
    fader.AddComponent<Fader>();
    fader.AddComponent<Animator>().AddState(std::string(menu::kFaderInState));

    LayOutMenu(world, parts, anim);
}

} // namespace dz::content
