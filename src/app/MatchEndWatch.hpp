#pragma once

#include "platform/core/Ref.hpp"

#include <string_view>

namespace dz {
class GameFinishStats;
class World;
} // namespace dz

namespace dz::app {

// Watches a simulated match for its end panel, so that a run stops a few seconds (unscaled) after the panel has
// been shown, with the outcome the panel showed. A panel closed again before then (the End key) ends nothing.
// Looks the panel up once per scene, not every frame.
class MatchEndWatch {
  public:
    static constexpr double kLinger = 3.0;

    // After each frame.
    void AfterFrame(World& world);
    // The panel has been shown for kLinger seconds of unscaled time.
    bool Ended() const { return ended_; }
    // "defeat" or "victory".
    std::string_view Outcome() const { return outcome_; }

  private:
    Ref<GameFinishStats> panel_;
    int sceneIndex_ = -1;
    bool found_ = false;
    double shownAt_ = -1.0;
    bool ended_ = false;
    std::string_view outcome_;
};

} // namespace dz::app
