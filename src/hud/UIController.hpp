#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace dz {

// The gameplay scene's views over the match (pause, game over, objective briefing, save, load), changed by
// playing its animator's states. Only what the match and the skydive call exists so far: the game-over view
// and hiding the menus.
class UIController : public Component {
  public:
    void openGameOver();
    void hideMenus();
    bool GameOverShown() const { return gameOverShown_; }

  private:
    bool gameOverShown_ = false;
};

} // namespace dz
