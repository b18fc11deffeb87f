#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/Sprite.hpp"

#include <vector>

namespace dz {

class SpriteRenderer;

// Cycles the menu's background picture, one step per click, optionally starting on a random one. Owned by the
// background's object.
class BackgroundChanger : public Component {
  public:
    Ref<SpriteRenderer> backGround;
    std::vector<Sprite> imagesAvailable;
    // The last valid index of imagesAvailable, taken when the object wakes.
    int maxSize = 0;
    // The picture shown; the designer's value is the first one unless startRandom.
    int currentImage = 0;
    // Start on a picture drawn from all of them; the clicks still continue from currentImage.
    bool startRandom = false;

    void Awake() override;

    void OnClick();

  private:
    void Show(int index);
};

} // namespace dz
