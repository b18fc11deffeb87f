#include "app/MatchEndWatch.hpp"

#include "match/GameFinishStats.hpp"
#include "platform/core/World.hpp"
#include "platform/time/GameClock.hpp"

namespace dz::app {

void MatchEndWatch::AfterFrame(World& world)
{
    int scene = world.Scenes().ActiveSceneIndex();
    // A new scene, or the panel found is gone (a restart loads the same scene again).
    if (scene != sceneIndex_ || (found_ && !panel_)) {
        sceneIndex_ = scene;
        panel_ = world.FindObjectOfType<GameFinishStats>(true);
        found_ = static_cast<bool>(panel_);
        shownAt_ = -1.0;
    }
    GameFinishStats* panel = panel_.Get();
    if (panel == nullptr || !panel->IsActiveAndEnabled()) {
        shownAt_ = -1.0;
        return;
    }
    double now = world.Clock().UnscaledTime();
    if (shownAt_ < 0.0) {
        shownAt_ = now;
    }
    outcome_ = panel->LastOutcome() == GameFinishStats::Outcome::Victory ? "victory" : "defeat";
    ended_ = GameClock::HasPassed(now - shownAt_, kLinger);
}

} // namespace dz::app
