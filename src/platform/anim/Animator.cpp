/*
 * Runs named states as lists of timed effects, and keeps typed parameters beside them. Play or
 * OnEnable chooses a state and Enter restarts its clock; RunDueEffects then applies what is due,
 * at entry and again after each Update that advances the clock. The name in current_ and the state
 * in entered_ can differ: a Play made while disabled changes the name at once, but the state is
 * entered only on enabling. Parameters do not influence the states; their setters share Slot and
 * record a value only when it is new or changed.
 */
#include "platform/anim/Animator.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

#include <algorithm>
#include <cmath>

namespace dz {

Animator::Animator() = default;
Animator::~Animator() = default;

AnimatorState& Animator::AddState(std::string name)
{
    if (AnimatorState* existing = FindState(name)) {
        return *existing;
    }
    // Each state is allocated on its own, so returned references and entered_ stay valid when the
    // vector grows.
    states_.push_back(std::make_unique<AnimatorState>(std::move(name)));
    return *states_.back();
}

AnimatorState* Animator::FindState(std::string_view name) const
{
    for (const auto& s : states_) {
        if (s->Name() == name) {
            return s.get();
        }
    }
    return nullptr;
}

void Animator::SetDefaultState(std::string name)
{
    defaultState_ = std::move(name);
}

void Animator::Play(std::string_view name)
{
    AnimatorState* state = FindState(name);
    if (state == nullptr) {
        GetLog().Warning("Animator on " + gameObject().Name() + ": no state \"" + std::string(name) + "\"");
        return;
    }
    current_ = state->Name();
    // Recorded when the Play is accepted, even if the entry has to wait; OnEnable therefore does
    // not record a pending state again.
    RecordPlay(current_);
    if (running_) {
        pending_ = false;
        Enter(*state);
    } else {
        pending_ = true;
    }
}

void Animator::OnEnable()
{
    running_ = true;
    if (pending_) {
        pending_ = false;
        if (AnimatorState* state = FindState(current_)) {
            Enter(*state);
        }
        return;
    }
    // With neither a pending Play nor a default state nothing is entered, and Update goes on from
    // the stateTime_ kept for the state entered before.
    if (AnimatorState* state = defaultState_.empty() ? nullptr : FindState(defaultState_)) {
        current_ = state->Name();
        RecordPlay(current_);
        Enter(*state);
    }
}

void Animator::OnDisable()
{
    running_ = false;
}

void Animator::Update()
{
    if (entered_ == nullptr || Time().FrameCount() == enteredFrame_) {
        // The frame of the entry does not count towards the state's time, whatever the order of the updates.
        return;
    }
    float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time().UnscaledDeltaTime() : Time().DeltaTime();
    // A negative speed counts as 0, which holds the state still instead of running it backwards.
    // At speed 1.5 a frame of 0.02 s adds 0.03 s.
    stateTime_ += static_cast<double>(dt) * static_cast<double>(std::max(speed, 0.0f));
    RunDueEffects();
}

void Animator::Enter(AnimatorState& state)
{
    ++entries_;
    entered_ = &state;
    enteredFrame_ = Time().FrameCount();
    stateTime_ = 0.0;
    nextEffect_ = 0;
    RunDueEffects();
}

void Animator::RunDueEffects()
{
    // Tells this run apart from one started inside an effect. If an effect of entry 1 plays
    // another state, Enter makes entries_ 2 and runs that state's due effects; back here 2 no
    // longer equals 1 and the loop ends. The other conditions are tested again each time because
    // an effect may also disable or destroy the animator.
    std::uint64_t entry = entries_;
    while (running_ && !IsDestroyed() && entries_ == entry && nextEffect_ < entered_->Effects().size()) {
        const AnimatorState::Effect& effect = entered_->Effects()[nextEffect_];
        // Effects are sorted by time, so the first one not yet due ends the search.
        if (!GameClock::HasPassed(stateTime_, static_cast<double>(effect.at))) {
            return;
        }
        // Moved on before the call: an effect that plays a state resets this index, and an
        // increment afterwards would skip one of the new state's effects.
        ++nextEffect_;
        // A copy: the callback may add effects to this very state, which would move the one running.
        std::function<void()> apply = effect.apply;
        apply();
    }
}

void Animator::RecordPlay(const std::string& state)
{
    GetWorld().GetTimeline().Record("anim").Str("obj", gameObject().Name()).Str("state", state);
}

Animator::Param* Animator::Slot(std::string_view name, ParamType type, bool& fresh)
{
    fresh = false;
    for (Param& p : params_) {
        if (p.name == name) {
            if (p.type != type) {
                GetLog().Warning("Animator on " + gameObject().Name() + ": parameter \"" + p.name +
                                 "\" has another type; not set");
                return nullptr;
            }
            return &p;
        }
    }
    // Tells the setter to record even a value equal to the default: a first SetBool with false is
    // still reported. The pointer returned is good only until another parameter is added, since
    // the vector may move.
    fresh = true;
    return &params_.emplace_back(Param{std::string(name), type});
}

const Animator::Param* Animator::FindParam(std::string_view name) const
{
    for (const Param& p : params_) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

bool Animator::HasParameter(std::string_view name) const
{
    return FindParam(name) != nullptr;
}

Timeline::Event Animator::RecordParam(const Param& p)
{
    auto ev = GetWorld().GetTimeline().Record("param");
    ev.Str("obj", gameObject().Name()).Str("name", p.name);
    return ev;
}

void Animator::SetBool(std::string_view name, bool value)
{
    bool fresh = false;
    Param* p = Slot(name, ParamType::Bool, fresh);
    if (p == nullptr || (!fresh && p->b == value)) {
        return;
    }
    p->b = value;
    RecordParam(*p).Bool("value", value);
}

void Animator::SetFloat(std::string_view name, float value)
{
    bool fresh = false;
    Param* p = Slot(name, ParamType::Float, fresh);
    // Not-a-number replacing not-a-number counts as no change, so it is reported once.
    if (p == nullptr || (!fresh && (p->f == value || (std::isnan(p->f) && std::isnan(value))))) {
        return;
    }
    p->f = value;
    RecordParam(*p).Float("value", value);
}

void Animator::SetInteger(std::string_view name, int value)
{
    bool fresh = false;
    Param* p = Slot(name, ParamType::Int, fresh);
    if (p == nullptr || (!fresh && p->i == value)) {
        return;
    }
    p->i = value;
    RecordParam(*p).Int("value", value);
}

bool Animator::GetBool(std::string_view name) const
{
    const Param* p = FindParam(name);
    // A parameter of another type reads like an unknown one, without a warning.
    return p != nullptr && p->type == ParamType::Bool && p->b;
}

float Animator::GetFloat(std::string_view name) const
{
    const Param* p = FindParam(name);
    return p != nullptr && p->type == ParamType::Float ? p->f : 0.0f;
}

int Animator::GetInteger(std::string_view name) const
{
    const Param* p = FindParam(name);
    return p != nullptr && p->type == ParamType::Int ? p->i : 0;
}

} // namespace dz
