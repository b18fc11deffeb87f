#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/PerWorld.hpp"
#include "platform/core/Ref.hpp"

#include <glm/vec4.hpp>

namespace dz {

class Image;
class World;

// A one-shot dip to a colour and back on an overlay image: used when the skydiver reaches cover.
class ScreenFader : public Component {
  public:
    // The scene's screen fader, looked up on first use and again whenever the cached one is gone.
    static ScreenFader* Instance(World& world);

    Ref<Image> fadeImage;
    // Seconds for each half of the dip.
    float fadeSpeed = 1.0f;
    // Its alpha is ignored: the dip sets the opacity.
    glm::vec4 fadeColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Seconds held at full opacity.
    float fadeDelay = 0.0f;

    void Awake() override;
    void Fade();

  private:
    Sequence ScreenFade();
    void SetOpacity(float opacity);
    static constexpr PerWorld<Ref<ScreenFader>> cached_{};
};

} // namespace dz
