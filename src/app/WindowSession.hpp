#pragma once

#include "app/Script.hpp"
#include "platform/core/Ref.hpp"
#include "platform/input/Key.hpp"
#include "platform/render/UiView.hpp"
#include "platform/render/WindowEvent.hpp"

#include <glm/vec2.hpp>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dz {
class GameObject;
class World;
} // namespace dz

namespace dz::app {

// What a player does in the window, played into the World as the steps of an input script, and written down
// as one: keys W A S D and the arrows move (the arrows are also keys for the menus), the mouse looks while
// the game holds the cursor or the right button is down, a left click presses the interface element under it
// or, over none, the fire button; R reloads; Escape, End, Return, Space, Tab and Backspace are keys; a finger
// on the joystick moves, elsewhere it presses like a click. Each step runs exactly as the script runner runs
// it, and the script written plays the same game again under `simulate --script`: a press on a named button is
// written as a `tap`, which a replay presses through the same layout. A window hidden or minimised (and, on a
// phone-like window, one that loses focus) is the app gone to the background until it comes back, as a phone
// sends it: written as a `background` step of the time away, so the replay leaves and returns on the same
// frames. A phone-like window is a portrait one, taller than wide. Owned by the play loop.
class WindowSession {
  public:
    // Full mouse-look input is reached at this many pixels of movement in one frame.
    static constexpr float kLookPixels = 20.0f;

    WindowSession(int width, int height) : width_(width), height_(height) {}

    // Runs this frame's events on the World before the frame; false once the window is closed.
    bool BeforeFrame(World& world, const std::vector<WindowEvent>& events);
    // Ends the script where the run stopped: a wait up to that moment and a `quit`, so that the replay stops at
    // the same frame instead of playing on. Once; later input is not written.
    void Finish(World& world);
    // The input script of everything done so far.
    const std::string& Recorded() const { return script_; }
    // The window's size in pixels when the first `tap` was written, which a replay must lay the interface out
    // at; none when no tap was written.
    std::optional<glm::ivec2> TapSize() const { return tapSize_; }

  private:
    void Run(World& world, const ScriptStep& step);
    // Writes a step down as played at time `at`, after a wait for the time since the step before.
    void Write(World& world, const ScriptStep& step, double at);
    // The same, without the timeline's line: the end of the script is no input.
    void Append(const ScriptStep& step, double at);
    bool PhoneLike() const { return height_ > width_; }
    // Leaves for the background or comes back when the window's visibility and focus say so.
    void FollowVisibility(World& world);
    // Writes the `background` step of the time away so far and ends it; false when the app was not away, or
    // left and came back within one frame.
    bool WriteTimeAway(World& world);
    // Lets go of every key, finger and drag: an app in the background holds none of them.
    void Release(World& world);
    void Press(World& world, const UiView& ui, glm::vec2 at, bool fireWhenNothing);
    void SlideTo(World& world, GameObject& object, const UiTarget& target, float x);
    void SetAxis(World& world, const char* axis, float value, float& held);
    void Keys(World& world);
    void Stick(World& world, glm::vec2 at);
    void PadButton(World& world, const std::string& button);
    void ClickIfShown(World& world, std::string_view name, bool& clicked);

    int width_;
    int height_;
    std::string script_;
    int lines_ = 0;
    std::optional<double> lastStepTime_;
    std::set<Key> held_;
    float horizontal_ = 0.0f;
    float vertical_ = 0.0f;
    float lookX_ = 0.0f;
    float lookY_ = 0.0f;
    bool looking_ = false;
    Ref<GameObject> hovered_;
    Ref<GameObject> dragging_;
    UiTarget dragTarget_;
    std::optional<std::int64_t> stickFinger_;
    UiTarget stick_;
    bool stickMoves_ = false;
    // A game controller: the left stick moves, the right one looks, the right trigger fires.
    glm::vec2 padMove_{0.0f};
    glm::vec2 padLook_{0.0f};
    bool padFiring_ = false;
    std::optional<glm::ivec2> tapSize_;
    bool hidden_ = false;
    bool unfocused_ = false;
    // When the app went to the background; none while it is in the foreground.
    std::optional<double> awaySince_;
    bool finished_ = false;
};

} // namespace dz::app
