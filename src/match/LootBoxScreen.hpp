#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/PerWorld.hpp"
#include "platform/ui/SceneEvent.hpp"

#include <functional>

namespace dz {

// The loot-box screen over the match: the open-box, watch-video, no-video and collect panels. The open-box
// button raises OpenBoxButton, shared by all screens of a World, which the match manager listens to.
// Only the operations the match calls exist so far; the panels come with the loot boxes.
class LootBoxScreen : public Component {
  public:
    static constexpr PerWorld<SceneEvent<>> OpenBoxButton{};

    void InitWatchVideoPanel(bool val, std::function<void()> video);
    void InitNoVideoPanel(bool val);
    void VideoCompleted();

    // What the screen was last asked to show; the panels read it once they exist.
    bool watchVideoOffered = false;
    bool noVideoShown = false;
    int videosCompleted = 0;
};

} // namespace dz
