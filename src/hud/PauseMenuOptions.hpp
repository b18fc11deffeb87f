#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

#include <optional>
#include <string>

namespace dz {

class GameObject;
class Text;

// The pause menu's item line: the name and a one-line description of the item under the pointer, and the
// graphics options block shown only while "Options" is the item. On the UI controller's object, which resets it
// each time the pause menu opens.
class PauseMenuOptions : public Component {
  public:
    Ref<Text> SelectedItemText;
    Ref<Text> SelectedItemInfoText;
    Ref<GameObject> OptionsContainer;

    void Init();
    // An absent name empties the title and changes nothing else.
    void OnHoverTextChange(std::optional<std::string> name);
};

} // namespace dz
