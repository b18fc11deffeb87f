#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dz::app {

// One step of an input script. Times are seconds of unscaled time.
struct ScriptStep {
    enum class Kind {
        Wait,
        WaitUntilActive,
        WaitUntilScene,
        WaitUntilLog,
        Click,
        Tap,
        Key,
        Axis,
        Hover,
        Slider,
        Background,
        Quit
    };
    Kind kind = Kind::Wait;
    int line = 0;
    // Object, scene, log text, key or axis name.
    std::string name;
    // Seconds for wait, background and a wait-until's give-up time; the value for axis and slider.
    double value = 0.0;
    std::string text;
};

struct ScriptParseError {
    int line = 0;
    std::string message;
};

// The input script language: one step a line, '#' starts a comment, blank lines are skipped.
//   wait S | wait-until active|scene|log NAME [S] | click NAME | tap NAME | key NAME
//   axis Horizontal|Vertical|LookX|LookY VALUE
//   hover NAME | slider NAME VALUE | background S | quit
// A NAME with spaces is written in double quotes ("Enemy 1"); \" and \\ escape inside them.
class Script {
  public:
    static constexpr double kDefaultWaitUntilSeconds = 600.0;
    // Bounds on a script from outside: a line and a word (a name) far past any real step are refused.
    static constexpr std::size_t kMaxLineBytes = std::size_t{64} * 1024;
    static constexpr std::size_t kMaxNameBytes = 1024;

    // The parsed steps, or the first malformed line.
    static std::optional<Script> Parse(std::string_view source, ScriptParseError& error);
    const std::vector<ScriptStep>& Steps() const { return steps_; }
    // One more step at the end: a script made while it is played, or cut down step by step.
    void Append(ScriptStep step) { steps_.push_back(std::move(step)); }
    // The step for the timeline: as Format writes it, but a wait-until's give-up time only when not the default
    // ("click JumpButton", "wait-until active \"Enemy 1\" 300"); it reads back as the same step.
    static std::string Describe(const ScriptStep& step);
    // The step as a line this parser reads back as the same step: names quoted where they must be, numbers
    // written to read back exactly.
    static std::string Format(const ScriptStep& step);

  private:
    std::vector<ScriptStep> steps_;
};

} // namespace dz::app
