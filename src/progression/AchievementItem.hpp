#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

#include <cstddef>

namespace dz {

class AchievementsManager;
class GameObject;
class Image;
class Text;
struct ItemData;

// A definition as a row shows it: the store's own record, reached through the live store by position, so a
// row's changes (the completed and collected flags) are the store's and a row never outlives what it points at.
struct ItemDataRef {
    Ref<AchievementsManager> store;
    std::size_t index = 0;

    ItemData* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
};

// One row of the achievements screen: title, reward, icon, and the collect button or the collected mark. Every
// widget reference is optional. Owned by the screen's row group.
class AchievementItem : public Component {
  public:
    Ref<Text> title;
    Ref<Text> reward;
    Ref<Image> icon;
    Ref<GameObject> rewardButton;
    Ref<GameObject> collectedObject;
    ItemDataRef _data;

    void OnEnable() override;

    void SetData(ItemDataRef data);
    void Set();
    void OnRewardCollectButton();
};

} // namespace dz
