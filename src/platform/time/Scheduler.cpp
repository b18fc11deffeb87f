/*
 * Runs coroutines and delayed calls from slot tables addressed by index, while their waits sit in
 * timer heaps and a frame list. An awaiter stores the suspended handle in its task and queues an
 * entry with a fresh ticket; ResumeDue later resumes the due entries whose ticket still matches
 * their slot. Stopping or cancelling leaves queued entries where they are, to be dropped when they
 * come up. A task that ends or is stopped while it runs is disposed of only after control has
 * returned to Resume. The clock's frame must have begun before ResumeDue, as entries made in the
 * current frame are held over.
 */
#include "platform/time/Scheduler.hpp"

#include "platform/log/Log.hpp"
#include "platform/time/GameClock.hpp"

#include <algorithm>
#include <exception>
#include <string>

namespace dz {

// A child that ended normally hands control straight to its waiting parent. A root reports the
// task finished, and so does a child that failed: its parent is not resumed, and the whole chain
// goes when Resume disposes of the task.
std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept
{
    promise_type& p = h.promise();
    if (p.continuation && !p.failed) {
        return p.continuation;
    }
    if (p.scheduler != nullptr) {
        p.scheduler->Finished(p.task);
    }
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception()
{
    failed = true;
    if (scheduler != nullptr) {
        scheduler->Failed(task);
    }
}

// The promise gets its scheduler from Start or from the parent awaiting it, so a wait works only
// inside such a sequence. The handle is the innermost coroutine, while the task is that of the
// root.
void WaitSeconds::await_suspend(Sequence::Handle h) const
{
    Scheduler* s = h.promise().scheduler;
    s->SleepFor(h.promise().task, h, static_cast<double>(seconds), false);
}

void WaitRealSeconds::await_suspend(Sequence::Handle h) const
{
    Scheduler* s = h.promise().scheduler;
    s->SleepFor(h.promise().task, h, static_cast<double>(seconds), true);
}

void NextFrame::await_suspend(Sequence::Handle h) const
{
    h.promise().scheduler->WaitFrame(h.promise().task, h);
}

Scheduler::Scheduler(const GameClock& clock, Log& log) : clock_(&clock), log_(&log) {}

Scheduler::~Scheduler()
{
    for (Task& t : tasks_) {
        if (t.live && t.root) {
            t.root.destroy();
        }
    }
}

void Scheduler::Start(SequenceOwner& owner, const MemberKey& key, Sequence sequence)
{
    // A sequence that restarts itself is only marked here, as it is still running; its slot is not
    // free yet, so the new one takes another. An empty new sequence still stops the old one.
    Stop(owner, key);
    Sequence::Handle root = sequence.Release();
    if (!root) {
        return;
    }
    std::uint32_t index;
    if (!freeTasks_.empty()) {
        index = freeTasks_.back();
        freeTasks_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(tasks_.size());
        tasks_.emplace_back();
    }
    Task& t = tasks_[index];
    t.root = root;
    t.resumePoint = root;
    t.owner = &owner;
    t.key = key;
    t.ticket = nextTicket_++;
    t.live = true;
    t.running = false;
    t.finished = false;
    t.stopRequested = false;
    // Must be set before Resume: the body has not begun yet, and its first wait reads both.
    root.promise().scheduler = this;
    root.promise().task = index;
    owner.sequenceTasks_.push_back(index);
    ++liveTasks_;
    Resume(index);
}

void Scheduler::Stop(SequenceOwner& owner, const MemberKey& key)
{
    for (std::uint32_t index : owner.sequenceTasks_) {
        Task& t = tasks_[index];
        if (t.live && !t.stopRequested && t.key == key) {
            // Return at once, as disposing of the task changes the list this loop walks.
            RequestStop(index);
            return;
        }
    }
}

void Scheduler::StopAll(SequenceOwner& owner)
{
    // RequestStop may remove entries from the owner's list; walk a copy of the indices.
    std::size_t count = owner.sequenceTasks_.size();
    // Backwards, because Dispose fills a gap with the last entry, which has then been visited.
    // With 4, 7, 9 where 9 is running: 9 is marked and stays, 7 goes and leaves 4, 9, then 4 goes
    // and leaves 9.
    for (std::size_t i = count; i-- > 0;) {
        if (i < owner.sequenceTasks_.size()) {
            RequestStop(owner.sequenceTasks_[i]);
        }
    }
}

bool Scheduler::IsRunning(const SequenceOwner& owner, const MemberKey& key) const
{
    return std::any_of(owner.sequenceTasks_.begin(), owner.sequenceTasks_.end(), [&](std::uint32_t index) {
        const Task& t = tasks_[index];
        return t.live && !t.stopRequested && !t.finished && t.key == key;
    });
}

void Scheduler::RequestStop(std::uint32_t index)
{
    Task& t = tasks_[index];
    if (!t.live) {
        return;
    }
    t.stopRequested = true;
    // Tickets start at 1, so no queued entry can match 0.
    t.ticket = 0;
    if (!t.running) {
        Dispose(index);
    }
    // A sequence that stops itself is freed once it has suspended, never under its own feet.
}

// Unlinks the task from its owner and frees the slot before destroying the coroutine, since
// destructors in that frame may call back into the scheduler. Nothing here uses the table after
// that.
void Scheduler::Dispose(std::uint32_t index)
{
    Task& t = tasks_[index];
    Sequence::Handle root = t.root;
    SequenceOwner* owner = t.owner;
    t.root = {};
    t.resumePoint = {};
    t.owner = nullptr;
    t.live = false;
    t.ticket = 0;
    --liveTasks_;
    auto& list = owner->sequenceTasks_;
    auto it = std::find(list.begin(), list.end(), index);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
    freeTasks_.push_back(index);
    if (root) {
        root.destroy();
    }
}

void Scheduler::Resume(std::uint32_t index)
{
    Task* t = &tasks_[index];
    t->running = true;
    std::coroutine_handle<> at = t->resumePoint;
    // Cleared before resuming, as the body stores its next resume point while it runs.
    t->resumePoint = {};
    at.resume();
    // The body may have started other sequences, which can move the task table.
    t = &tasks_[index];
    t->running = false;
    if (t->finished || t->stopRequested) {
        Dispose(index);
    }
}

double Scheduler::DueAt(double now, double seconds)
{
    // Keyed on the earliest time the wait may count as over, so the drain compares without a tolerance of its own.
    return now + seconds - GameClock::Slack(seconds);
}

void Scheduler::SleepFor(std::uint32_t task, std::coroutine_handle<> at, double seconds, bool unscaled)
{
    Task& t = tasks_[task];
    t.resumePoint = at;
    t.ticket = nextTicket_++;
    double now = unscaled ? clock_->UnscaledTime() : clock_->Time();
    // The order number makes waits due at the same instant resume in the order they were made.
    Timer timer{DueAt(now, seconds), nextOrder_++, task, t.ticket, clock_->FrameCount()};
    (unscaled ? sleepingUnscaled_ : sleeping_).push(timer);
}

void Scheduler::WaitFrame(std::uint32_t task, std::coroutine_handle<> at)
{
    Task& t = tasks_[task];
    t.resumePoint = at;
    t.ticket = nextTicket_++;
    frameWaits_.push_back(FrameWait{task, t.ticket, clock_->FrameCount()});
}

// Only sets a flag: the coroutine is still inside its final suspend, and Resume frees it
// afterwards.
void Scheduler::Finished(std::uint32_t task)
{
    tasks_[task].finished = true;
}

void Scheduler::Failed(std::uint32_t task)
{
    Task& t = tasks_[task];
    t.finished = true;
    std::string text = "Sequence ended by an exception";
    if (t.owner != nullptr) {
        text += " on " + t.owner->Name();
    }
    // Called from the promise's exception handler, so the exception is still current and can be
    // rethrown to read its text. One not derived from std::exception is logged without any.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        text += std::string(": ") + e.what();
    } catch (...) {
    }
    log_->Error(text);
}

// The swap lets WaitFrame append to frameWaits_ while the other list is walked. Both are members,
// so a resumed sequence or call must not call this again.
void Scheduler::ResumeDue()
{
    std::int64_t frame = clock_->FrameCount();

    // Waits of one frame registered before this frame; those made during this phase wait for the next.
    frameWaitsDue_.swap(frameWaits_);
    for (const FrameWait& w : frameWaitsDue_) {
        // A wait made in frame 7 is kept while the count is 7 and resumes at 8.
        if (w.frame >= frame) {
            frameWaits_.push_back(w);
            continue;
        }
        if (tasks_[w.task].live && tasks_[w.task].ticket == w.ticket) {
            Resume(w.task);
        }
    }
    frameWaitsDue_.clear();

    DrainTimers(sleeping_, clock_->Time(), false);
    DrainTimers(sleepingUnscaled_, clock_->UnscaledTime(), false);
    DrainTimers(callTimersUnscaled_, clock_->UnscaledTime(), true);
    DrainTimers(callTimers_, clock_->Time(), true);
}

void Scheduler::DrainTimers(TimerHeap& heap, double now, bool calls)
{
    std::int64_t frame = clock_->FrameCount();
    while (!heap.empty() && heap.top().at <= now) {
        Timer timer = heap.top();
        heap.pop();
        if (calls) {
            // A cancelled call is no longer live, and a reused slot has a newer ticket; either way
            // the old timer is dropped.
            if (timer.index >= calls_.size() || !calls_[timer.index].live ||
                calls_[timer.index].ticket != timer.ticket) {
                continue;
            }
        } else if (!tasks_[timer.index].live || tasks_[timer.index].ticket != timer.ticket) {
            continue;
        }
        // Something that asked to wait during this very phase resumes next frame at the earliest.
        if (timer.frame >= frame) {
            // Set aside until the loop ends: pushed straight back, it would still be due and be
            // popped again without end.
            deferred_.push_back(timer);
            continue;
        }
        if (calls) {
            ResumeCall(timer.index);
        } else {
            Resume(timer.index);
        }
    }
    for (const Timer& timer : deferred_) {
        heap.push(timer);
    }
    deferred_.clear();
}

// Unlike Start, this does not replace an earlier call with the same key, so several can be
// pending. A negative delay counts as 0.
void Scheduler::Invoke(SequenceOwner& owner, const MemberKey& key, InvokeThunk thunk, float seconds, bool unscaled)
{
    std::uint32_t index;
    if (!freeCalls_.empty()) {
        index = freeCalls_.back();
        freeCalls_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(calls_.size());
        calls_.emplace_back();
    }
    Call& c = calls_[index];
    c.owner = &owner;
    c.key = key;
    c.thunk = thunk;
    c.ticket = nextTicket_++;
    c.live = true;
    ++owner.pendingCalls_;
    double now = unscaled ? clock_->UnscaledTime() : clock_->Time();
    (unscaled ? callTimersUnscaled_ : callTimers_)
        .push(Timer{DueAt(now, static_cast<double>(std::max(seconds, 0.0f))), nextOrder_++, index, c.ticket,
                    clock_->FrameCount()});
}

void Scheduler::ResumeCall(std::uint32_t index)
{
    // Works on a copy and frees the slot first, since the thunk may invoke again, reusing the slot
    // or growing the table. By then this call no longer counts as pending.
    Call c = calls_[index];
    calls_[index].live = false;
    calls_[index].owner = nullptr;
    freeCalls_.push_back(index);
    --c.owner->pendingCalls_;
    c.thunk(*c.owner, c.key);
}

void Scheduler::CancelInvoke(SequenceOwner& owner, const MemberKey& key)
{
    if (owner.pendingCalls_ == 0) {
        return;
    }
    // Goes through the whole table, because one key may have several calls waiting.
    for (std::uint32_t i = 0; i < calls_.size(); ++i) {
        Call& c = calls_[i];
        if (c.live && c.owner == &owner && c.key == key) {
            c.live = false;
            c.owner = nullptr;
            freeCalls_.push_back(i);
            --owner.pendingCalls_;
        }
    }
}

void Scheduler::CancelInvokes(SequenceOwner& owner)
{
    if (owner.pendingCalls_ == 0) {
        return;
    }
    for (std::uint32_t i = 0; i < calls_.size(); ++i) {
        Call& c = calls_[i];
        if (c.live && c.owner == &owner) {
            c.live = false;
            c.owner = nullptr;
            freeCalls_.push_back(i);
        }
    }
    owner.pendingCalls_ = 0;
}

bool Scheduler::IsInvoking(const SequenceOwner& owner, const MemberKey& key) const
{
    if (owner.pendingCalls_ == 0) {
        return false;
    }
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.live && c.owner == &owner && c.key == key; });
}

bool Scheduler::IsInvoking(const SequenceOwner& owner) const
{
    // Invoke, ResumeCall and both cancels keep this count equal to the owner's live calls, so no
    // search is needed.
    return owner.pendingCalls_ > 0;
}

} // namespace dz
