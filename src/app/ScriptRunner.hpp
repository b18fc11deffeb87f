#pragma once

#include "app/Script.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace dz {
class World;
}

namespace dz::app {

// Plays an input script into a World, one call before each frame, on unscaled time, through the same inputs a
// player has: buttons, sliders, pointer, keys and axes.
class ScriptRunner {
  public:
    enum class State { Running, Done, Quit, Failed };

    // Asked for one more step whenever every step so far has been played, within the same call, so that a
    // script made while it plays runs exactly as the same steps read from a file; none ends the script.
    using StepSource = std::function<std::optional<ScriptStep>(World&)>;

    explicit ScriptRunner(Script script, StepSource source = {})
        : script_(std::move(script)), source_(std::move(source))
    {
    }

    // Runs every step that is due now; stops at a wait that is not over. Called once before every frame.
    State BeforeFrame(World& world);
    State Current() const { return state_; }
    // A click, key, axis, hover or slider step, run now as a script runs it: false, with why, when it cannot.
    static bool RunNow(World& world, const ScriptStep& step, std::string& why);
    const std::string& Error() const { return error_; }

  private:
    // True when the step is finished (an instant step, or a wait that is over).
    bool Run(World& world, const ScriptStep& step);
    bool Fail(const ScriptStep& step, const std::string& why);

    Script script_;
    StepSource source_;
    std::size_t next_ = 0;
    State state_ = State::Running;
    std::string error_;
    bool stepStarted_ = false;
    double stepStartTime_ = 0.0;
    // Where the log stood when the step began to watch it, and when the frame before this call began.
    std::uint64_t stepLogMark_ = 0;
    std::uint64_t frameLogMark_ = 0;
};

} // namespace dz::app
