#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

#include <string>
#include <vector>

namespace dz {

class GameObject;
class Text;

// One player character of the character select, in browsing order.
struct AllCharactersData {
    std::string CharacterName;
    Ref<GameObject> CharacterMesh;
};

// The character select screen: browses the characters one model at a time and stores the one chosen under
// "CurrentSelectedCharacter". Owned by the screen's object.
class CharacterSelectMenuController : public Component {
  public:
    Ref<Text> CharacterNameText;
    Ref<Text> SelectButtonText;
    std::vector<AllCharactersData> AllCharacters;
    int _totalCharacters = 0;
    // The character the next browse step shows: one ahead of the one on screen.
    int _currentSelectedCharCount = 0;
    std::string _currentSelectedCharName;

    void Start() override;

    void GetCharacter();
    void SelectNextCharacter();
    void SelectCharacter();
    void PlayClickSound();

  private:
    std::string StoredCharacter() const;
};

} // namespace dz
