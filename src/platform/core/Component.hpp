#pragma once

#include "platform/core/Object.hpp"
#include "platform/time/MemberKey.hpp"
#include "platform/time/Scheduler.hpp"
#include "platform/time/Sequence.hpp"

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace dz {

class Collider;
class GameClock;
class GameObject;
class Log;
class PreferenceStore;
class Random;
class Transform;

// Base of every behaviour on a scene object. Its object owns it; the World calls the lifecycle: Awake when
// the object is first active, OnEnable/OnDisable as it becomes active and enabled or stops being so, Start
// before its first Update, then FixedUpdate, Update and LateUpdate each frame, OnDestroy when it goes.
// A component owns its timed sequences and delayed calls: they end when it is disabled or destroyed.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Services of the World this component lives in.
    GameClock& Time() const;
    Log& GetLog() const;
    Random& Rand() const;
    // For looks only: never for anything that changes play.
    Random& CosmeticRand() const;
    PreferenceStore& Prefs() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Starts a sequence, replacing a running instance of the same one; it runs at once up to its first wait.
    template <class T, class... P, class... A> void StartSequence(Sequence (T::*fn)(P...), A&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "sequences belong to components");
        if (!CanStartSequence()) {
            return;
        }
        Sequence sequence = (static_cast<T*>(this)->*fn)(std::forward<A>(args)...);
        Sched().Start(sequences_, MemberKey::Of(fn), std::move(sequence));
    }
    template <class T, class... P> void StopSequence(Sequence (T::*fn)(P...))
    {
        Sched().Stop(sequences_, MemberKey::Of(fn));
    }
    template <class T, class... P> bool IsSequenceRunning(Sequence (T::*fn)(P...)) const
    {
        return Sched().IsRunning(sequences_, MemberKey::Of(fn));
    }
    void StopAllSequences();

    // Calls fn on this component after seconds of game-clock time, unless cancelled or destroyed first.
    template <class T> void Invoke(void (T::*fn)(), float seconds)
    {
        static_assert(std::is_base_of_v<Component, T>, "delayed calls belong to components");
        if (destroyed_) {
            return;
        }
        Sched().Invoke(sequences_, MemberKey::Of(fn), &CallThunk<T>, seconds);
    }
    // The same after seconds of unscaled time, for what keeps its pace while the game clock is slowed down.
    template <class T> void InvokeRealtime(void (T::*fn)(), float seconds)
    {
        static_assert(std::is_base_of_v<Component, T>, "delayed calls belong to components");
        if (destroyed_) {
            return;
        }
        Sched().Invoke(sequences_, MemberKey::Of(fn), &CallThunk<T>, seconds, true);
    }
    template <class T> void CancelInvoke(void (T::*fn)()) { Sched().CancelInvoke(sequences_, MemberKey::Of(fn)); }
    void CancelInvoke();
    template <class T> bool IsInvoking(void (T::*fn)()) const
    {
        return Sched().IsInvoking(sequences_, MemberKey::Of(fn));
    }
    bool IsInvoking() const;

    // Lifecycle callbacks. Public so that the frame loop can tell, from the type alone, which of
    // Update, FixedUpdate and LateUpdate a component overrides and visit only those that do.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Trigger volumes call these on the components of both objects.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

  private:
    friend class World;
    friend class GameObject;

    template <class T> static void CallThunk(SequenceOwner& c, const MemberKey& key)
    {
        void (T::*fn)();
        std::memcpy(&fn, key.bytes.data(), sizeof fn);
        (static_cast<T*>(static_cast<Component*>(c.Self()))->*fn)();
    }
    // The scheduler's error lines name a sequence's owner by its object.
    static std::string SequenceOwnerName(const void* self);
    Scheduler& Sched() const;
    bool CanStartSequence();

    SequenceOwner sequences_{this, &Component::SequenceOwnerName};
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool pendingWake_ = true;
    bool enabledCalled_ = false;
    bool usesUpdate_ = true;
    bool usesFixedUpdate_ = true;
    bool usesLateUpdate_ = true;
    // Which of the World's lists hold this component (World::kList* bits); nothing may be freed while listed.
    std::uint8_t listed_ = 0;
    // Its place in the order the World registered its components, which the World's list keeps: the index by
    // kind takes in only the components registered since it last looked.
    std::uint64_t serial_ = 0;
};

// True when T leaves a phase callback as the base's empty one. A redeclared callback, accessible or not,
// reads as used: naming it either gives another member type or fails the access check.
template <class T> inline constexpr bool kInheritsUpdate = requires
{
    requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
};
template <class T> inline constexpr bool kInheritsFixedUpdate = requires
{
    requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
};
template <class T> inline constexpr bool kInheritsLateUpdate = requires
{
    requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
};

} // namespace dz
