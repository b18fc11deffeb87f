#pragma once

#include "platform/core/Ref.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dz {
class GameFinishStats;
class GameObject;
class UIController;
class World;
struct UiView;
} // namespace dz

namespace dz::app {

// The promises the game keeps to a player, by name, as `simulate --check` and `explore` check them every frame:
//   no-exception         nothing is thrown out of the frame loop
//   no-unexpected-error  no error-level log line but the design's own (ad load and show failures, consent
//                        errors, the patrol spawner's missing waypoints); engine faults and sequences ended by an
//                        exception are error lines too
//   finite-transforms    every object's position, rotation and scale are numbers
//   liveness             once the autoplay player has taken over, the game reaches a match end (the end panel),
//                        the main menu or a new match within kLivenessSeconds of unscaled time
//   hud-shown            in a match, while the player is alive and on the ground and no view is open, the HUD is
//                        shown
//   clock-rate           in a match with no view open (player alive and on the ground) and in the main menu the
//                        game clock runs at 1; while a view is open it runs at 0.0001 (the objective briefing's
//                        trigger sets it back to 1, as designed)
//   buttons-tappable     every button shown on the screen on top is one a finger can press (see ShownButtons)
inline constexpr std::string_view kNoException = "no-exception";
inline constexpr std::string_view kNoUnexpectedError = "no-unexpected-error";
inline constexpr std::string_view kFiniteTransforms = "finite-transforms";
inline constexpr std::string_view kLiveness = "liveness";
inline constexpr std::string_view kHudShown = "hud-shown";
inline constexpr std::string_view kClockRate = "clock-rate";
inline constexpr std::string_view kButtonsTappable = "buttons-tappable";

// Every promise, in the order above.
const std::vector<std::string_view>& PromiseNames();

// The longest a match played by the autoplay player takes, with room to spare (a battle royale from the menu
// lasts about 300 s, a campaign about 190 s), so that a game that gets nowhere in this long is stuck.
inline constexpr double kLivenessSeconds = 480.0;

// A promise broken: which, at which frame and unscaled time, and what was seen.
struct BrokenPromise {
    std::string promise;
    std::string detail;
    std::int64_t frame = 0;
    double time = 0.0;
};

// An error line the design writes on purpose: an ad that failed to load or show, a consent error, a patrolling
// enemy without waypoints.
bool DesignedErrorLine(std::string_view text);

// The buttons shown on screen and what a finger can do with them. A button is shown when it is active, enabled
// and interactable and under no canvas group faded out. Each must be pressable by a finger at its middle (drawn
// on a canvas, with area on screen, the top pointer target there), unless a modal backdrop covers it: the top
// target there is a picture that takes the pointer and is not itself pressable (no button, slider, joystick or
// pointer listener), drawn later than the button, such as a popup's dimmed cover or a fade cover, which keep the
// screen behind from the finger on purpose. A button covered by another pressable element is not pressable.
struct ShownButtons {
    std::vector<std::string> shown;
    // Why each shown button no finger can press is so (UiTap's WhyNotTappable).
    std::vector<std::string> unpressable;
};
ShownButtons CheckShownButtons(World& world, const UiView& view);

// Watches a World frame by frame for the first promise it breaks. Promises named in `dropped` are not checked.
class PromiseWatch {
  public:
    explicit PromiseWatch(std::vector<std::string> dropped = {}, double livenessSeconds = kLivenessSeconds);

    // After every frame.
    void AfterFrame(World& world);
    // The frame loop threw: what it said.
    void Threw(World& world, const std::string& what);
    // The autoplay player takes over from here; liveness is watched from now on.
    void TakeOver(World& world);
    bool TakenOver() const { return takenOverAt_ >= 0.0; }
    // Since the take-over the game has reached a match end, the main menu or a new match.
    bool Progressed() const { return progressed_; }
    const std::optional<BrokenPromise>& Broken() const { return broken_; }
    bool Checks(std::string_view promise) const;

  private:
    void Break(World& world, std::string_view promise, std::string detail);
    void Errors(World& world);
    void Transforms(World& world);
    void Match(World& world);
    void Buttons(World& world);
    void Liveness(World& world);

    std::vector<std::string> dropped_;
    double livenessSeconds_;
    std::optional<BrokenPromise> broken_;
    std::uint64_t logMark_ = 0;
    double takenOverAt_ = -1.0;
    bool progressed_ = false;
    // The scene as last seen: its index and its views' controller (empty outside a match, or once the scene
    // that held it is gone), looked up again when either changes.
    int sceneIndex_ = -2;
    Ref<UIController> ui_;
    Ref<GameFinishStats> panel_;
    bool hadUi_ = false;
};

} // namespace dz::app
