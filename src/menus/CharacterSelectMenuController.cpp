/*
 * Browsing works with a cursor that runs one step ahead of the screen. Start looks up the stored
 * name, points the cursor at it and lets SelectNextCharacter show it, the same method a browse
 * step uses. SelectCharacter then stores the name on screen.
 */
#include "menus/CharacterSelectMenuController.hpp"

#include "menus/MenuNavigationController.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Text.hpp"
#include "shared/PrefKeys.hpp"

namespace dz {

void CharacterSelectMenuController::Start()
{
    // Needed before GetCharacter, whose first SelectNextCharacter uses this count to wrap the
    // cursor.
    _totalCharacters = static_cast<int>(AllCharacters.size());
    GetCharacter();
}

std::string CharacterSelectMenuController::StoredCharacter() const
{
    // With nothing stored, the first character counts as the selected one, though it is not
    // written to the preferences here.
    std::string first = AllCharacters.empty() ? std::string() : AllCharacters.front().CharacterName;
    return Prefs().GetString(keys::kCurrentSelectedCharacter, first);
}

void CharacterSelectMenuController::GetCharacter()
{
    _currentSelectedCharName = StoredCharacter();
    for (std::size_t i = 0; i < AllCharacters.size(); ++i) {
        if (AllCharacters[i].CharacterName == _currentSelectedCharName) {
            _currentSelectedCharCount = static_cast<int>(i);
            break;
        }
    }
    // A stored name no record has any more (a character removed from the list) leaves the index where it was.
    SelectNextCharacter();
}

void CharacterSelectMenuController::SelectNextCharacter()
{
    if (AllCharacters.empty()) {
        GetLog().Error("The character select has no characters");
        return;
    }
    int count = static_cast<int>(AllCharacters.size());
    int index = _currentSelectedCharCount;
    if (index < 0 || index >= count) {
        index = 0;
    }
    for (AllCharactersData& character : AllCharacters) {
        if (GameObject* mesh = character.CharacterMesh.Get()) {
            mesh->SetActive(false);
        }
    }
    const AllCharactersData& shown = AllCharacters[static_cast<std::size_t>(index)];
    if (GameObject* mesh = shown.CharacterMesh.Get()) {
        mesh->SetActive(true);
    }
    _currentSelectedCharName = shown.CharacterName;
    if (Text* name = CharacterNameText.Get()) {
        name->SetText(_currentSelectedCharName);
    }
    if (Text* label = SelectButtonText.Get()) {
        label->SetText(_currentSelectedCharName == StoredCharacter() ? "Selected" : "Select");
    }
    // With three characters and the third stored, index 2 is shown and the cursor goes to 0, so
    // the next step shows the first.
    _currentSelectedCharCount = index >= _totalCharacters - 1 ? 0 : index + 1;
    PlayClickSound();
}

void CharacterSelectMenuController::SelectCharacter()
{
    // The name is used and not the cursor, which already points at the following character.
    Prefs().SetString(keys::kCurrentSelectedCharacter, _currentSelectedCharName);
    if (Text* label = SelectButtonText.Get()) {
        label->SetText("Selected");
    }
    PlayClickSound();
}

void CharacterSelectMenuController::PlayClickSound()
{
    MenuNavigationController::PlayButtonClick(GetWorld());
}

} // namespace dz
