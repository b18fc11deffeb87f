/*
 * Holds the menu's object names and animator state names as compile-time string views, followed by
 * two tables that list them. Names ending in State are for an animator; the others are objects'
 * names or the prefixes of them. kObjects and kStates repeat the constants by hand, so a new name
 * reaches code that walks a table only once it is added there too. The names of the level list's
 * entries, the character model prefix and the fader's state are in neither table. Each view points
 * at a string literal, which lasts for the whole run, so nothing here has to be owned or freed.
 */
#pragma once

#include <string_view>

// The names the main menu publishes, written once: the menu's builder spells its objects and animator states from
// here, and the menu's controllers, the autoplay player and the tests find them by the same constants. Buttons
// are named after the operation they call.
namespace dz::names::main_menu {

// The menu's canvas, with its controllers and animator, and the focus it keeps.
inline constexpr std::string_view kMainMenu = "MainMenu";
inline constexpr std::string_view kEventSystem = "EventSystem";
inline constexpr std::string_view kMenuCamera = "MenuCamera";
inline constexpr std::string_view kBackground = "Background";
// The levels' table has its own kFader with the same text. The two constants are independent, so
// renaming the menu's fader here leaves the levels' one as it was.
inline constexpr std::string_view kFader = "Fader";
// The fader's own animation, played on its object as it starts the change of scene.
inline constexpr std::string_view kFaderInState = "Fader In";

// The controller's panels, switched by its open operations.
inline constexpr std::string_view kPanels = "Panels";
inline constexpr std::string_view kMainOptionsPanel = "MainOptionsPanel";
inline constexpr std::string_view kStartGameOptionsPanel = "StartGameOptionsPanel";
// The text starts with a lower-case letter, unlike the other panels of this group. A constant's
// spelling is no guide to its text, so use the constant rather than typing the name.
inline constexpr std::string_view kMoreGamesPanel = "moreGamesPanel";
inline constexpr std::string_view kReconfigPanel = "ReconfigPanel";
inline constexpr std::string_view kGamePanel = "GamePanel";
inline constexpr std::string_view kControlsPanel = "ControlsPanel";
inline constexpr std::string_view kGfxPanel = "GfxPanel";
inline constexpr std::string_view kLoadGamePanel = "LoadGamePanel";

// The main screen's buttons.
inline constexpr std::string_view kMainButtons = "MainButtons";
inline constexpr std::string_view kRateUs = "RateUs";
inline constexpr std::string_view kPrivacyPolicy = "PrivacyPolicy";
inline constexpr std::string_view kMoreGames = "MoreGames";
inline constexpr std::string_view kQuit = "Quit";
// The same text as the preference key dz::keys::kRemoveAds, but here it names a button. Keep the
// two apart: a renamed button only has to agree with the code that looks it up, while a renamed
// key would no longer reach a value stored under the old one.
inline constexpr std::string_view kRemoveAds = "RemoveAds";
inline constexpr std::string_view kNewGame = "newGame";
inline constexpr std::string_view kShowAD = "ShowAD";
inline constexpr std::string_view kOpenOptions = "openOptions";
inline constexpr std::string_view kOpenStartGameOptions = "openStartGameOptions";
inline constexpr std::string_view kOpenReconfig = "openReconfig";
// From here to kOpenContinueLoad the text has an underscore that the constant's name does not
// show: "openOptions_Game", not "openOptionsGame".
inline constexpr std::string_view kOpenOptionsGame = "openOptions_Game";
inline constexpr std::string_view kOpenOptionsControls = "openOptions_Controls";
inline constexpr std::string_view kOpenOptionsGfx = "openOptions_Gfx";
inline constexpr std::string_view kOpenContinueLoad = "openContinue_Load";
// Differs from kOpenMoreGamesState, "OpenMoreGames", only in the case of the first letter. This
// one names a button and the other an animator state, so neither can stand in for the other.
inline constexpr std::string_view kOpenMoreGames = "openMoreGames";
inline constexpr std::string_view kCloseMoreGames = "CloseMoreGames";
// This text is also the beginning of the next one, "back_options_panels", so telling the two
// buttons apart takes a comparison of the whole name, not of a prefix.
inline constexpr std::string_view kBackOptions = "back_options";
inline constexpr std::string_view kBackOptionsPanels = "back_options_panels";
// The background's next picture, and the achievements screen's way in and out.
inline constexpr std::string_view kNextBackground = "OnClick";
inline constexpr std::string_view kShowStartDetail = "ShowStartDetail";
inline constexpr std::string_view kOnBackButtonClick = "OnBackButtonClick";
inline constexpr std::string_view kAchievementsScreen = "AchievementsScreen";

// The popup and its two buttons.
inline constexpr std::string_view kPopUp = "PopUp";
// Written with a capital U, like kPopUp. The levels' HUD spells its own as "Popup", so the two
// scenes' popups do not share a name.
inline constexpr std::string_view kPopUpBox = "PopUpBox";
inline constexpr std::string_view kDetailText = "detailText";
inline constexpr std::string_view kAcceptButton = "AcceptButton";
inline constexpr std::string_view kDenyButton = "DenyButton";

// The level list, its entries (named "Level 1", "Level 2", ... once the list is filled) and the more-missions panel.
inline constexpr std::string_view kLevelSelectMenu = "LevelSelectMenu";
inline constexpr std::string_view kLevelItemsContainer = "levelItemsContainer";
// Not in kObjects, and neither are the names from here down to kLockIcon, so a walk over that
// table does not ask for them. The container above and the open and close buttons below are in it.
inline constexpr std::string_view kLevelItem = "LevelItem";
// The trailing space belongs to the text, and the number goes straight after it: 2 gives "Level
// 2". Without the space the result would be "Level2", which no longer follows the pattern of
// kFirstLevelEntry.
inline constexpr std::string_view kLevelEntryPrefix = "Level ";
// Has to equal kLevelEntryPrefix followed by 1. Nothing ties the two together at compile time, so
// a change to the prefix must be repeated here by hand.
inline constexpr std::string_view kFirstLevelEntry = "Level 1";
inline constexpr std::string_view kLevelImage = "LevelImage";
inline constexpr std::string_view kLevelCount = "levelCount";
inline constexpr std::string_view kLevelName = "levelName";
inline constexpr std::string_view kLevelSubName = "levelSubName";
inline constexpr std::string_view kLockIcon = "lockIcon";
inline constexpr std::string_view kCloseLevelSelect = "closeLevelSelect";
// This button and the next differ from the states kMoreMissionOpenState and kMoreMissionCloseState
// only in the first letter: "moreMissionOpen" is the object, "MoreMissionOpen" the animator state.
inline constexpr std::string_view kMoreMissionOpen = "moreMissionOpen";
inline constexpr std::string_view kMoreMissionClose = "moreMissionClose";
inline constexpr std::string_view kMoreMissionPanel = "MoreMissionPanel";
// The text carries a "pnl_" that the constant leaves out; the level list's container,
// kLevelItemsContainer, has no such prefix.
inline constexpr std::string_view kMissionItemsContainer = "pnl_MissionItemsContainer";

// The navigation's screens and the buttons that move between them, one per move.
inline constexpr std::string_view kNavigationButtons = "NavigationButtons";
// Taking "From" off a button's text gives the text of its navigation state, as
// "FromMainMenuToStartMenu" and "MainMenuToStartMenu" show. This holds for every button of the
// group but kFromStartMenuToNewGame.
inline constexpr std::string_view kFromMainMenuToStartMenu = "FromMainMenuToStartMenu";
inline constexpr std::string_view kFromStartMenuToMainMenu = "FromStartMenuToMainMenu";
// There is no state called "StartMenuToNewGame"; the one navigation state without a button of the
// matching name is "StartMenuToLevelSelectMenu". Code that made a state's name by cutting the
// button's text would therefore miss here.
inline constexpr std::string_view kFromStartMenuToNewGame = "FromStartMenuToNewGame";
inline constexpr std::string_view kFromLevelSelectMenuToStartMenu = "FromLevelSelectMenuToStartMenu";
inline constexpr std::string_view kFromStartMenuToLoadSlotMenu = "FromStartMenuToLoadSlotMenu";
inline constexpr std::string_view kFromLoadSlotMenuToStartMenu = "FromLoadSlotMenuToStartMenu";
inline constexpr std::string_view kFromMainMenuToCharMenu = "FromMainMenuToCharMenu";
inline constexpr std::string_view kFromCharMenuToMainMenu = "FromCharMenuToMainMenu";
inline constexpr std::string_view kFromMainMenuToOptionsMenu = "FromMainMenuToOptionsMenu";
inline constexpr std::string_view kFromOptionsMenuToMainMenu = "FromOptionsMenuToMainMenu";
inline constexpr std::string_view kFromOptionsMenuToGameplayMenu = "FromOptionsMenuToGameplayMenu";
inline constexpr std::string_view kFromGameplayMenuToOptionsMenu = "FromGameplayMenuToOptionsMenu";
inline constexpr std::string_view kFromOptionsMenuToGraphicsMenu = "FromOptionsMenuToGraphicsMenu";
inline constexpr std::string_view kFromGraphicsMenuToOptionsMenu = "FromGraphicsMenuToOptionsMenu";

// The card browser.
inline constexpr std::string_view kLevelBrowser = "LevelBrowser";
inline constexpr std::string_view kLevelTitleText = "LevelTitleText";
inline constexpr std::string_view kLevelDescriptionText = "LevelDescriptionText";
inline constexpr std::string_view kChangeLevel = "ChangeLevel";
inline constexpr std::string_view kPlayLevel = "PlayLevel";

// Character select; each model is "Character_" and the character's name.
inline constexpr std::string_view kCharacterSelect = "CharacterSelect";
inline constexpr std::string_view kCharacterNameText = "CharacterNameText";
inline constexpr std::string_view kCharacterModels = "CharacterModels";
// A prefix and not a whole name, which is why kObjects leaves it out. The underscore is part of
// it: a character named A would have the model "Character_A".
inline constexpr std::string_view kCharacterModelPrefix = "Character_";
inline constexpr std::string_view kSelectNextCharacter = "SelectNextCharacter";
inline constexpr std::string_view kSelectCharacter = "SelectCharacter";

// Gameplay settings.
inline constexpr std::string_view kGameplayMenu = "GameplayMenu";
// The three sliders' names are not preference keys. The keys for brightness, contrast and sounds
// are separate texts in dz::keys, such as "_BrightnessValue".
inline constexpr std::string_view kBrightnessSlider = "BrightnessSlider";
inline constexpr std::string_view kContrastSlider = "ContrastSlider";
inline constexpr std::string_view kSoundSlider = "SoundSlider";

// Animator states of the menu's root.
inline constexpr std::string_view kShowPopupState = "ShowPopup";
// Spelled with a double s. The campaign's kDismisPopUp has a single one and names an object, not a
// state.
inline constexpr std::string_view kDismissPopUpState = "DismissPopUp";
// States ending in "_on" and "_off" come in pairs that share the rest of their text: this one,
// "buttonTweenAnims" and "OptTweenAnim". Rename both halves together.
inline constexpr std::string_view kLevelSelectOnState = "LevelSelect_on";
inline constexpr std::string_view kLevelSelectOffState = "LevelSelect_off";
inline constexpr std::string_view kMoreMissionOpenState = "MoreMissionOpen";
inline constexpr std::string_view kMoreMissionCloseState = "MoreMissionClose";
inline constexpr std::string_view kButtonTweenOnState = "buttonTweenAnims_on";
inline constexpr std::string_view kButtonTweenOffState = "buttonTweenAnims_off";
inline constexpr std::string_view kOptTweenOnState = "OptTweenAnim_on";
inline constexpr std::string_view kOptTweenOffState = "OptTweenAnim_off";
inline constexpr std::string_view kOpenMoreGamesState = "OpenMoreGames";
inline constexpr std::string_view kMainMenuToAchievementsMenuState = "MainMenuToAchievementsMenu";
inline constexpr std::string_view kAchievementsMenuToMainMenuState = "AchievementsMenuToMainMenu";
// The navigation's moves, the defaults of its fields.
inline constexpr std::string_view kMainMenuToStartMenuState = "MainMenuToStartMenu";
// Each navigation move has a second state for the way back, with the two menus swapped: this one
// leads back from "MainMenuToStartMenu". A new move needs both directions, and both must be added
// to kStates.
inline constexpr std::string_view kStartMenuToMainMenuState = "StartMenuToMainMenu";
inline constexpr std::string_view kStartMenuToLevelSelectMenuState = "StartMenuToLevelSelectMenu";
inline constexpr std::string_view kLevelSelectMenuToStartMenuState = "LevelSelectMenuToStartMenu";
inline constexpr std::string_view kStartMenuToLoadSlotMenuState = "StartMenuToLoadSlotMenu";
inline constexpr std::string_view kLoadSlotMenuToStartMenuState = "LoadSlotMenuToStartMenu";
inline constexpr std::string_view kMainMenuToCharMenuState = "MainMenuToCharMenu";
inline constexpr std::string_view kCharMenuToMainMenuState = "CharMenuToMainMenu";
inline constexpr std::string_view kMainMenuToOptionsMenuState = "MainMenuToOptionsMenu";
inline constexpr std::string_view kOptionsMenuToMainMenuState = "OptionsMenuToMainMenu";
inline constexpr std::string_view kOptionsMenuToGameplayMenuState = "OptionsMenuToGameplayMenu";
inline constexpr std::string_view kGameplayMenuToOptionsMenuState = "GameplayMenuToOptionsMenu";
inline constexpr std::string_view kOptionsMenuToGraphicsMenuState = "OptionsMenuToGraphicsMenu";
inline constexpr std::string_view kGraphicsMenuToOptionsMenuState = "GraphicsMenuToOptionsMenu";

// Every object above that the menu has once it is built (inactive ones included), and every state of its root.
inline constexpr std::string_view kObjects[] = {
    kMainMenu,
    kEventSystem,
    kMenuCamera,
    kBackground,
    kFader,
    kPanels,
    kMainOptionsPanel,
    kStartGameOptionsPanel,
    kMoreGamesPanel,
    kReconfigPanel,
    kGamePanel,
    kControlsPanel,
    kGfxPanel,
    kLoadGamePanel,
    kMainButtons,
    kRateUs,
    kPrivacyPolicy,
    kMoreGames,
    kQuit,
    kRemoveAds,
    kNewGame,
    kShowAD,
    kOpenOptions,
    kOpenStartGameOptions,
    kOpenReconfig,
    kOpenOptionsGame,
    kOpenOptionsControls,
    kOpenOptionsGfx,
    kOpenContinueLoad,
    kOpenMoreGames,
    kCloseMoreGames,
    kBackOptions,
    kBackOptionsPanels,
    kNextBackground,
    kShowStartDetail,
    kOnBackButtonClick,
    kAchievementsScreen,
    kPopUp,
    kPopUpBox,
    kDetailText,
    kAcceptButton,
    kDenyButton,
    kLevelSelectMenu,
    kLevelItemsContainer,
    kCloseLevelSelect,
    kMoreMissionOpen,
    kMoreMissionClose,
    kMoreMissionPanel,
    kMissionItemsContainer,
    kNavigationButtons,
    kFromMainMenuToStartMenu,
    kFromStartMenuToMainMenu,
    kFromStartMenuToNewGame,
    kFromLevelSelectMenuToStartMenu,
    kFromStartMenuToLoadSlotMenu,
    kFromLoadSlotMenuToStartMenu,
    kFromMainMenuToCharMenu,
    kFromCharMenuToMainMenu,
    kFromMainMenuToOptionsMenu,
    kFromOptionsMenuToMainMenu,
    kFromOptionsMenuToGameplayMenu,
    kFromGameplayMenuToOptionsMenu,
    kFromOptionsMenuToGraphicsMenu,
    kFromGraphicsMenuToOptionsMenu,
    kLevelBrowser,
    kLevelTitleText,
    kLevelDescriptionText,
    kChangeLevel,
    kPlayLevel,
    kCharacterSelect,
    kCharacterNameText,
    kCharacterModels,
    kSelectNextCharacter,
    kSelectCharacter,
    kGameplayMenu,
    kBrightnessSlider,
    kContrastSlider,
    kSoundSlider,
};
// The states stand in the order of their declarations, which makes a gap easy to spot.
// kFaderInState is absent because it plays on the fader's own object, while this table covers the
// root's animator. The array takes its length from this list, so a state left out still compiles.
inline constexpr std::string_view kStates[] = {
    kShowPopupState,
    kDismissPopUpState,
    kLevelSelectOnState,
    kLevelSelectOffState,
    kMoreMissionOpenState,
    kMoreMissionCloseState,
    kButtonTweenOnState,
    kButtonTweenOffState,
    kOptTweenOnState,
    kOptTweenOffState,
    kOpenMoreGamesState,
    kMainMenuToAchievementsMenuState,
    kAchievementsMenuToMainMenuState,
    kMainMenuToStartMenuState,
    kStartMenuToMainMenuState,
    kStartMenuToLevelSelectMenuState,
    kLevelSelectMenuToStartMenuState,
    kStartMenuToLoadSlotMenuState,
    kLoadSlotMenuToStartMenuState,
    kMainMenuToCharMenuState,
    kCharMenuToMainMenuState,
    kMainMenuToOptionsMenuState,
    kOptionsMenuToMainMenuState,
    kOptionsMenuToGameplayMenuState,
    kGameplayMenuToOptionsMenuState,
    kOptionsMenuToGraphicsMenuState,
    kGraphicsMenuToOptionsMenuState,
};

} // namespace dz::names::main_menu
