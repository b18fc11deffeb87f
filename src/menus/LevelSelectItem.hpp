#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/Sprite.hpp"

#include <string>

namespace dz {

class GameObject;
class Image;
class Text;

// One entry of the level list, made from the list's item template: shows a level and, pressed, starts it
// through the loading scene. Owned by its entry object.
class LevelSelectItem : public Component {
  public:
    Ref<Image> LevelImage;
    Ref<Text> levelCount;
    Ref<Text> levelName;
    Ref<Text> levelSubName;
    Ref<GameObject> lockIcon;
    bool isLocked = false;
    std::string levelToLoad;

    void setLevelItem(const Sprite& picture, int number, const std::string& name, bool hasSubName,
                      const std::string& subName, const std::string& sceneToLoad, bool locked);
    void loadThisLevel();
};

} // namespace dz
