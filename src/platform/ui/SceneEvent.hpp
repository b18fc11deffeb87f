#pragma once

#include "platform/core/Ref.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace dz {

using ListenerId = std::uint32_t;

// An event that widgets raise (a click, a changed value, a pointer entering, a video reaching its end) and that
// scenes and game code listen to. Owned by the component that raises it. Two kinds of listener, run in this
// order: persistent ones, wired by the scene when it is built, and run-time ones added by game code, which
// RemoveAllListeners clears without touching the scene's wiring.
//
// Listeners outlive the frame they were added in, so they must not hold raw pointers to other objects: scene
// and game code bind through Ref<T> (see BindRef below), which reads as empty once its target is destroyed.
//
// Listeners may add and remove listeners while the event runs: one added during a run first runs on the next
// one; one removed before its turn does not run. Entries are kept on the heap and erased only once no run is
// in progress, so a listener that removes itself, or the whole list, keeps running safely to its end.
template <class... Args> class SceneEvent {
  public:
    using Listener = std::function<void(Args...)>;

    SceneEvent() = default;
    SceneEvent(const SceneEvent&) = delete;
    SceneEvent& operator=(const SceneEvent&) = delete;

    // A listener may take the event's arguments or none at all.
    template <class F> void AddPersistentListener(F&& listener) { Add(persistent_, Wrap(std::forward<F>(listener))); }
    template <class F> ListenerId AddListener(F&& listener) { return Add(runtime_, Wrap(std::forward<F>(listener))); }

    // Run-time listeners only; an unknown id changes nothing. Returns whether one was removed.
    bool RemoveListener(ListenerId id)
    {
        for (auto& entry : runtime_) {
            if (entry->id == id && !entry->removed) {
                entry->removed = true;
                Compact();
                return true;
            }
        }
        return false;
    }
    void RemoveAllListeners()
    {
        for (auto& entry : runtime_) {
            entry->removed = true;
        }
        Compact();
    }

    std::size_t PersistentListenerCount() const { return Count(persistent_); }
    std::size_t ListenerCount() const { return Count(runtime_); }

    void Invoke(Args... args)
    {
        ++running_;
        Run(persistent_, args...);
        Run(runtime_, args...);
        --running_;
        Compact();
    }

  private:
    struct Entry {
        ListenerId id = 0;
        bool removed = false;
        Listener fn;
    };
    using List = std::vector<std::unique_ptr<Entry>>;

    template <class F> static Listener Wrap(F&& listener)
    {
        if constexpr (std::is_invocable_v<F&, Args...>) {
            return Listener(std::forward<F>(listener));
        } else {
            static_assert(std::is_invocable_v<F&>, "a listener takes the event's arguments or none");
            return [fn = std::forward<F>(listener)](Args...) mutable { fn(); };
        }
    }
    ListenerId Add(List& list, Listener fn)
    {
        ListenerId id = ++lastId_;
        if (!fn) {
            return id; // an empty function would only fail when the event runs
        }
        list.push_back(std::make_unique<Entry>(Entry{id, false, std::move(fn)}));
        return id;
    }
    void Run(List& list, Args&... args)
    {
        // The count is taken first so that listeners added by a listener wait for the next run.
        std::size_t count = list.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry* entry = list[i].get();
            if (!entry->removed) {
                entry->fn(args...);
            }
        }
    }
    void Compact()
    {
        if (running_ > 0) {
            return;
        }
        auto gone = [](const std::unique_ptr<Entry>& e) { return e->removed; };
        std::erase_if(persistent_, gone);
        std::erase_if(runtime_, gone);
    }
    static std::size_t Count(const List& list)
    {
        std::size_t n = 0;
        for (const auto& entry : list) {
            n += entry->removed ? 0 : 1;
        }
        return n;
    }

    List persistent_;
    List runtime_;
    ListenerId lastId_ = 0;
    int running_ = 0;
};

// A listener that calls a member of a scene object through a weak reference, with bound arguments; it does
// nothing once the target is destroyed. The way scenes wire buttons: BindRef(controller, &UIController::openPauseMenu).
template <class T, class M, class... A> std::function<void()> BindRef(Ref<T> target, M member, A... args)
{
    return [target, member, args...]() {
        if (T* t = target.Get()) {
            std::invoke(member, *t, args...);
        }
    };
}
template <class T, class M, class... A> std::function<void()> BindRef(T& target, M member, A... args)
{
    return BindRef(Ref<T>(target), member, std::move(args)...);
}
template <class T, class M, class... A> std::function<void()> BindRef(T* target, M member, A... args)
{
    return BindRef(Ref<T>(target), member, std::move(args)...);
}

} // namespace dz
