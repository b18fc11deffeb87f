#pragma once

#include "menus/LevelItemsConfiguration.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Prefab.hpp"
#include "platform/core/Ref.hpp"

#include <string_view>
#include <vector>

namespace dz {

class GameObject;
class LevelSelectItem;

// The menu's level list: one entry per designer record, built once on the first frame, and the more-missions
// panel's open and close. Owned by the main menu's root object, next to the menu animator.
class LevelSelectManager : public Component {
  public:
    bool hasLevelSelection = true;
    Ref<GameObject> levelSelectMenu;
    // Parent of the created entries.
    Ref<GameObject> levelItemsContainer;
    // Builds one entry object carrying a LevelSelectItem.
    Prefab itemTemplate;
    std::vector<LevelItemsConfiguration> levelItemsConfiguration;
    Ref<GameObject> firstItem;

    void Start() override;

    void InitializeLevelSelectMenu();
    LevelSelectItem* createLevelItem();
    void openLevelSelect();
    void closeLevelSelect();
    void moreMissionOpen();
    void moreMissionClose();

  private:
    void Play(std::string_view state);
    void FocusFirstItem();
    void PlayClick();
};

} // namespace dz
