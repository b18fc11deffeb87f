#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/kit/LoadingHandoff.hpp"
#include "platform/ui/Sprite.hpp"

#include <memory>
#include <string>
#include <vector>

namespace dz {

class Image;

// The scene between the menus and a level: reads and deletes the scene a menu left under the handoff's key (the
// fallback scene when it is empty or names no scene), asks the saved-game system to restore the slot under the
// slot key unless it is the fresh-start value, and loads the level in the background, showing its progress,
// until it can be activated. Without a complete handoff it loads nothing and logs an error.
class LoadingScreen : public Component {
  public:
    // Set by the game.
    LoadingHandoff handoff;
    // A picture per scene; the first record for a scene wins, else the screen's own.
    struct SceneSpecificLoading {
        std::string sceneName;
        Sprite loadingImage;
    };
    std::vector<SceneSpecificLoading> sceneImages;
    Sprite defaultImage = Sprite::Create("loading");
    // Shows the chosen picture, when set.
    Ref<Image> loadingPicture;
    // Filled with the load's progress, when set.
    Ref<Image> progressBar;
    // Seconds the screen stays up at least, so the picture is seen.
    float minimumShowTime = 0.5f;

    void Start() override;

    const std::string& SceneName() const { return sceneName_; }
    const Sprite& Picture() const { return picture_; }
    float Progress() const;

  private:
    Sequence Load();
    void ShowProgress();
    std::string sceneName_;
    Sprite picture_;
    std::shared_ptr<AsyncLoad> load_;
};

} // namespace dz
