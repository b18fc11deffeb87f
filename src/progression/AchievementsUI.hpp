#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Prefab.hpp"
#include "platform/core/Ref.hpp"

#include <cstdint>

namespace dz {

class GameObject;
class Image;
class Text;

// The achievements screen: one row per definition of the store, built on the screen's first frame, the bar and
// ratio of collected rewards and the badge of finished achievements waiting to be collected. The store drives
// the bar and the badge once the scene has attached the screen with ShowStartDetail. Owned by its scene.
class AchievementsUI : public Component {
  public:
    // The row, copied once per definition; its root carries the AchievementItem.
    Prefab itemTemplate;
    Ref<GameObject> uiGroup;
    Ref<Image> filler;
    Ref<Text> ratioText;
    Ref<GameObject> completedCounter;
    // Taken from the badge on first use when not set.
    Ref<Text> counterText;

    void Start() override;

    void CreateItem();
    void ShowCollected(std::int32_t no, std::int32_t max);
    void ShowCompleted(std::int32_t no);
    // For the back button; the scene's own navigation leaves the screen.
    void OnBackButtonClick();
};

} // namespace dz
