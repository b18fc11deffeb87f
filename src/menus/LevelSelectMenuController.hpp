#pragma once

#include "menus/AllLevelsData.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

#include <string>
#include <vector>

namespace dz {

class Image;
class Text;

// The menu's single-card level browser: shows one level at a time, steps on each press, and starts the card
// shown, fresh (no save slot) and in the card's own mode, through the loading scene. Owned by the browser's
// screen object.
class LevelSelectMenuController : public Component {
  public:
    Ref<Text> LevelTitleText;
    Ref<Text> LevelDescriptionText;
    Ref<Image> LevelImage;
    std::vector<dz::AllLevelsData> AllLevelsData;
    int _totalLevels = 0;
    // The card the next press shows: always one ahead of the card on screen.
    int _currentSelectedLevelCount = 0;
    std::string _currentSelectedLevelSceneName;

    void Start() override;

    void ChangeLevel();
    void PlayLevel();
    void PlayClickSound();

  private:
    // The mode of the card last shown, which PlayLevel hands over with its scene.
    std::string currentSelectedLevelGameMode_;
};

} // namespace dz
