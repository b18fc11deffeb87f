#pragma once

#include "platform/core/Component.hpp"

#include <string>

namespace dz {

// The menus' scene-change fader: plays its fade-in animation, and a second later loads the scene it was asked
// for. Every menu entry into the loading scene goes through the first Fader of the scene.
class Fader : public Component {
  public:
    static constexpr float kLoadDelay = 1.0f;

    std::string sceneToLoad;

    void FadeIntoLevel(std::string sceneName);
    // Loads sceneToLoad as it reads when the call runs.
    void load();
};

} // namespace dz
