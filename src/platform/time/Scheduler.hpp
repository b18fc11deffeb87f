#pragma once

#include "platform/time/MemberKey.hpp"
#include "platform/time/Sequence.hpp"
#include "platform/time/SequenceOwner.hpp"

#include <coroutine>
#include <cstdint>
#include <queue>
#include <vector>

namespace dz {

class GameClock;
class Log;

// Runs the timed sequences and delayed calls of one World. Sleeping sequences and pending calls wait in
// min-heaps keyed on game time, so a frame costs nothing for those not yet due. Owned by the World.
class Scheduler {
  public:
    using InvokeThunk = void (*)(SequenceOwner&, const MemberKey&);

    Scheduler(const GameClock& clock, Log& log);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Replaces a running sequence of the same owner and key, then runs the new one up to its first wait.
    void Start(SequenceOwner& owner, const MemberKey& key, Sequence sequence);
    void Stop(SequenceOwner& owner, const MemberKey& key);
    void StopAll(SequenceOwner& owner);
    bool IsRunning(const SequenceOwner& owner, const MemberKey& key) const;

    // A call on the unscaled clock (unscaled) runs regardless of the time scale.
    void Invoke(SequenceOwner& owner, const MemberKey& key, InvokeThunk thunk, float seconds, bool unscaled = false);
    void CancelInvoke(SequenceOwner& owner, const MemberKey& key);
    void CancelInvokes(SequenceOwner& owner);
    bool IsInvoking(const SequenceOwner& owner, const MemberKey& key) const;
    bool IsInvoking(const SequenceOwner& owner) const;

    // Frame phase: sequences whose wait is over, then delayed calls that are due (those on the unscaled clock
    // first).
    void ResumeDue();

    std::size_t LiveSequences() const { return liveTasks_; }

    // Called by the awaiters and the promise.
    void SleepFor(std::uint32_t task, std::coroutine_handle<> at, double seconds, bool unscaled);
    void WaitFrame(std::uint32_t task, std::coroutine_handle<> at);
    void Finished(std::uint32_t task);
    void Failed(std::uint32_t task);
    const GameClock& Clock() const { return *clock_; }

  private:
    struct Task {
        Sequence::Handle root;
        std::coroutine_handle<> resumePoint;
        SequenceOwner* owner = nullptr;
        MemberKey key;
        std::uint64_t ticket = 0;
        bool live = false;
        bool running = false;
        bool finished = false;
        bool stopRequested = false;
    };
    struct Timer {
        double at;
        std::uint64_t order;
        std::uint32_t index;
        std::uint64_t ticket;
        std::int64_t frame;
        bool operator>(const Timer& o) const { return at != o.at ? at > o.at : order > o.order; }
    };
    struct FrameWait {
        std::uint32_t task;
        std::uint64_t ticket;
        std::int64_t frame;
    };
    struct Call {
        SequenceOwner* owner = nullptr;
        MemberKey key;
        InvokeThunk thunk = nullptr;
        std::uint64_t ticket = 0;
        bool live = false;
    };
    using TimerHeap = std::priority_queue<Timer, std::vector<Timer>, std::greater<>>;

    static double DueAt(double now, double seconds);
    void Resume(std::uint32_t task);
    void Dispose(std::uint32_t task);
    void RequestStop(std::uint32_t task);
    void DrainTimers(TimerHeap& heap, double now, bool calls);
    void ResumeCall(std::uint32_t index);

    const GameClock* clock_;
    Log* log_;
    std::vector<Task> tasks_;
    std::vector<std::uint32_t> freeTasks_;
    std::vector<Call> calls_;
    std::vector<std::uint32_t> freeCalls_;
    TimerHeap sleeping_;
    TimerHeap sleepingUnscaled_;
    TimerHeap callTimers_;
    TimerHeap callTimersUnscaled_;
    std::vector<FrameWait> frameWaits_;
    std::vector<FrameWait> frameWaitsDue_;
    std::vector<Timer> deferred_;
    std::uint64_t nextTicket_ = 1;
    std::uint64_t nextOrder_ = 1;
    std::size_t liveTasks_ = 0;
};

} // namespace dz
