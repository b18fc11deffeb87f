/*
 * Plays script steps into a World between frames, as many in one call as can finish. BeforeFrame
 * takes the steps in order, stamps each with its start time and log mark, and hands it to Run,
 * which answers whether the step is over. Run times the waits itself and passes instant steps to
 * RunNow. A false from Run ends the call: either the wait goes on next frame, or state_ has left
 * Running and no later call plays anything.
 */
#include "app/ScriptRunner.hpp"

#include "app/Messages.hpp"

#include "platform/ads/AdRuntime.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Key.hpp"
#include "platform/render/UiTap.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Slider.hpp"

#include <sstream>

namespace dz::app {

namespace {

// A finger pressing the object named where it is drawn.
bool Tap(World& world, const std::string& name, std::string& why)
{
    GameObject* object = world.Find(name);
    if (object == nullptr) {
        why = "no active object named " + Quoted(name);
        return false;
    }
    return dz::Tap(world, *object, why);
}

} // namespace

ScriptRunner::State ScriptRunner::BeforeFrame(World& world)
{
    // Lines logged since the last call were logged in the frame just played (or by steps run before it), which
    // is the frame a step starting now has seen: they count for it, and nothing earlier does.
    std::uint64_t frameLogMark = frameLogMark_;
    // Moved on before any step runs, so what this call's steps log still counts for the next call.
    // If Written was 40 last time and is 43 now, a step starting now gets mark 40 and sees those
    // three lines.
    frameLogMark_ = world.GetLog().Written();
    while (state_ == State::Running) {
        if (next_ >= script_.Steps().size()) {
            std::optional<ScriptStep> more = source_ ? source_(world) : std::nullopt;
            if (!more) {
                state_ = State::Done;
                break;
            }
            script_.Append(std::move(*more));
        }
        // Taken after Append, which may reallocate the vector, and not kept past this pass of the
        // loop.
        const ScriptStep& step = script_.Steps()[next_];
        // A wait comes through here on every frame; the flag keeps its first start time and
        // records it in the timeline once.
        if (!stepStarted_) {
            stepStarted_ = true;
            stepStartTime_ = world.Clock().UnscaledTime();
            stepLogMark_ = frameLogMark;
            world.GetTimeline()
                .Record("input")
                .Str("name", "script")
                .Str("value", Script::Describe(step))
                .Int("line", step.line);
        }
        if (!Run(world, step)) {
            break;
        }
        stepStarted_ = false;
        ++next_;
    }
    return state_;
}

// Returns false in every case, so Run can return it directly and end BeforeFrame's loop.
bool ScriptRunner::Fail(const ScriptStep& step, const std::string& why)
{
    std::ostringstream text;
    text << "script line " << step.line << " (" << Script::Describe(step) << "): " << why;
    error_ = text.str();
    state_ = State::Failed;
    return false;
}

// Static, so it leaves the runner's state alone and reports failure only through why. Waits,
// background and quit need a start time or state_, so they fall to the default.
bool ScriptRunner::RunNow(World& world, const ScriptStep& step, std::string& why)
{
    using Kind = ScriptStep::Kind;
    switch (step.kind) {
    case Kind::Click: {
        GameObject* object = world.Find(step.name);
        Button* button = object != nullptr ? object->GetComponent<Button>() : nullptr;
        if (button == nullptr) {
            why = "no active button named " + Quoted(step.name);
            return false;
        }
        if (!button->IsInteractable()) {
            why = Quoted(step.name) + " is not interactable";
            return false;
        }
        button->Click();
        return true;
    }
    case Kind::Tap: return Tap(world, step.name, why);
    case Kind::Key: {
        Key key = KeyFromName(step.name);
        if (key == Key::None) {
            why = "no key named " + Quoted(step.name);
            return false;
        }
        Input::Of(world).PressKey(key);
        return true;
    }
    case Kind::Axis: Input::Of(world).SetAxis(step.name, static_cast<float>(step.value)); return true;
    case Kind::Hover: {
        GameObject* object = world.Find(step.name);
        if (object == nullptr) {
            why = "no active object named " + Quoted(step.name);
            return false;
        }
        Input::Of(world).Hover(*object);
        return true;
    }
    case Kind::Slider: {
        GameObject* object = world.Find(step.name);
        Slider* slider = object != nullptr ? object->GetComponent<Slider>() : nullptr;
        if (slider == nullptr) {
            why = "no active slider named " + Quoted(step.name);
            return false;
        }
        slider->Slide(static_cast<float>(step.value));
        return true;
    }
    default: why = "not a step that runs at once"; return false;
    }
}

bool ScriptRunner::Run(World& world, const ScriptStep& step)
{
    double elapsed = world.Clock().UnscaledTime() - stepStartTime_;
    auto timedOut = [&] { return GameClock::HasPassed(elapsed, step.value); };
    using Kind = ScriptStep::Kind;
    switch (step.kind) {
    case Kind::Wait: return timedOut();
    case Kind::WaitUntilActive:
        // Looked at before the time limit, so an object that turns up on the very last frame still
        // counts.
        if (world.Find(step.name) != nullptr) {
            return true;
        }
        return timedOut() ? Fail(step, "gave up waiting") : false;
    case Kind::WaitUntilScene:
        if (world.Scenes().ActiveSceneName() == step.name) {
            return true;
        }
        return timedOut() ? Fail(step, "gave up waiting") : false;
    case Kind::WaitUntilLog: {
        const auto& lines = world.GetLog().Lines();
        std::uint64_t unseen = world.GetLog().Written() - stepLogMark_;
        // Starts at the first unseen line: with 50 lines held, Written 120 and mark 117, unseen is
        // 3 and from is 47. When unseen reaches the number held, from is 0, which also keeps the
        // unsigned subtraction from wrapping.
        std::size_t from = unseen >= lines.size() ? 0 : lines.size() - static_cast<std::size_t>(unseen);
        for (std::size_t i = from; i < lines.size(); ++i) {
            // The whole line must match, not a part of it.
            if (lines[i].text == step.name) {
                return true;
            }
        }
        // Moves the mark past what was just searched, so the next call reads only newer lines.
        stepLogMark_ = world.GetLog().Written();
        return timedOut() ? Fail(step, "gave up waiting") : false;
    }
    case Kind::Click:
    case Kind::Tap:
    case Kind::Key:
    case Kind::Axis:
    case Kind::Hover:
    case Kind::Slider: {
        std::string why;
        return RunNow(world, step, why) || Fail(step, why);
    }
    case Kind::Background: {
        // Away for the step's time, then back: the app-state notices go out as the device would send them.
        AdRuntime& ads = AdRuntime::Of(world);
        // Frames keep playing during the step, and the background state is set again on each until
        // the time is up.
        if (!timedOut()) {
            ads.SetInBackground(true);
            return false;
        }
        ads.SetInBackground(false);
        return true;
    }
    case Kind::Quit: state_ = State::Quit; return false;
    }
    // Each kind returns above; this is reached only by a value outside the enum.
    return true;
}

} // namespace dz::app
