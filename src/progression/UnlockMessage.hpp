#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/Sprite.hpp"

#include <glm/vec3.hpp>
#include <string>

namespace dz {

class Image;
class RectTransform;
class Text;

// The unlock notice: a small panel the achievements manager creates under its canvas when an achievement is
// finished. Shows the title, the icon and a caption for 4 s, then leaves 0.5 s later and destroys its object;
// several notices each keep their own clock.
class UnlockMessage : public Component {
  public:
    static constexpr float kShowSeconds = 4.0f;
    static constexpr float kLeaveSeconds = 0.5f;

    // The moving panel; the rectangle of the notice's first child when not set.
    Ref<RectTransform> rectTransform;
    glm::vec3 startPosition{0.0f};
    Ref<Text> title;
    Ref<Image> icon;
    Ref<Text> messageType;

    void OnEnable() override;

    void Show(const std::string& _title, const Sprite& _icon, const std::string& type);
    void Exit();

  private:
    Sequence Hide();
};

} // namespace dz
