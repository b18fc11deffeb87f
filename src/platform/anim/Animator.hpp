#pragma once

#include "platform/anim/AnimatorState.hpp"
#include "platform/core/Component.hpp"
#include "platform/trace/Timeline.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

enum class AnimatorUpdateMode {
    Normal,       // state time runs on the scaled game clock
    UnscaledTime, // state time runs on the unscaled clock, for views shown while the game is slowed down
};

// Plays named states and keeps bool, float and int parameters for one object. Owned by its object. Headless
// there is no skeleton to pose: what a state does is what the scene attached to it (AnimatorState), and the
// parameters are kept and reported for the character animation that would read them.
//
// Timeline: every accepted Play is an "anim" event, every parameter change (only when the value changes) a
// "param" event.
//
// Enabled flag, as in the usual engines: an animator that is disabled or whose object is inactive keeps and
// reports its parameters, but does not run states. A Play made meanwhile is remembered, and the state is
// entered when the animator is next enabled; without such a Play, enabling enters the default state if one is
// set. Disabling stops the state clock, so effects later in the state wait for the next entry.
class Animator : public Component {
  public:
    float speed = 1.0f;
    // Kept for game code that switches it; headless nothing is moved by the animation itself.
    bool applyRootMotion = false;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    Animator();
    ~Animator() override;

    // Returns the state of that name, adding it first when there is none.
    AnimatorState& AddState(std::string name);
    AnimatorState* FindState(std::string_view name) const;
    // The state entered whenever the animator is enabled without a pending Play.
    void SetDefaultState(std::string name);

    // Enters the named state now (its effects at time 0 run before Play returns), or, while the animator is
    // not running, when it next is. Playing the state it is in enters it again. An unknown state is a warning
    // and changes nothing.
    void Play(std::string_view state);
    // The state last played, entered or waiting to be; empty before any.
    const std::string& CurrentState() const { return current_; }
    bool IsInState(std::string_view state) const { return current_ == state; }
    // Seconds the current state has run, times speed.
    float StateTime() const { return static_cast<float>(stateTime_); }

    // Setting a parameter the first time declares it with that type; setting it later with another type is a
    // warning and changes nothing. Reading an unknown parameter gives false / 0.
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    enum class ParamType : std::uint8_t { Bool, Float, Int };
    struct Param {
        std::string name;
        ParamType type;
        bool b = false;
        float f = 0.0f;
        int i = 0;
    };
    // The parameter to change, declared now when new (fresh); nullptr when it exists with another type.
    Param* Slot(std::string_view name, ParamType type, bool& fresh);
    const Param* FindParam(std::string_view name) const;
    Timeline::Event RecordParam(const Param& p);
    void Enter(AnimatorState& state);
    void RunDueEffects();
    void RecordPlay(const std::string& state);

    std::vector<std::unique_ptr<AnimatorState>> states_;
    std::vector<Param> params_;
    std::string defaultState_;
    std::string current_;
    AnimatorState* entered_ = nullptr;
    bool pending_ = false;
    bool running_ = false;
    // Summed in double and compared with the clock's slack, as waits are: a float sum of 0.01 s frames falls a
    // frame short of half a second.
    double stateTime_ = 0.0;
    std::size_t nextEffect_ = 0;
    std::int64_t enteredFrame_ = -1;
    // Moves on with every entry, so that an effect that plays another state ends the run of the old one.
    std::uint64_t entries_ = 0;
};

} // namespace dz
