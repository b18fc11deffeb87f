/*
 * Runs timed tasks on one worker thread, from a heap ordered by due time and then by scheduling
 * order. At fills the heap, DeliverUntil moves the horizon up to which tasks may run, and Loop
 * wakes to let RunDue work the heap down to it. One mutex guards heap, horizon, counters and stop
 * flag, and is released while a task runs.
 */
#include "platform/ads/AdEventThread.hpp"

#include <algorithm>
#include <exception>

namespace dz {

AdEventThread::AdEventThread(bool freeRunning) : freeRunning_(freeRunning) {}

AdEventThread::~AdEventThread()
{
    Stop();
}

void AdEventThread::Stop()
{
    {
        // Set under the mutex, so a thread about to sleep cannot miss the wake-up. From here At
        // refuses events, so thread_ is not assigned again during the join.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    // Events that never came due die here, with what they hold.
    std::lock_guard lock(mutex_);
    heap_.clear();
    PublishNextDue();
}

void AdEventThread::At(double due, Task task)
{
    {
        std::lock_guard lock(mutex_);
        if (stop_) {
            return;
        }
        heap_.push_back(Entry{due, nextSeq_++, std::move(task)});
        std::push_heap(heap_.begin(), heap_.end(), &Later);
        PublishNextDue();
        if (!started_) {
            started_ = true;
            thread_ = std::thread([this] { Loop(); });
        }
    }
    if (freeRunning_) {
        wake_.notify_one();
    }
}

void AdEventThread::PublishNextDue()
{
    nextDue_.store(heap_.empty() ? std::numeric_limits<double>::infinity() : heap_.front().due,
                   std::memory_order_release);
}

std::size_t AdEventThread::Pending() const
{
    std::lock_guard lock(mutex_);
    return heap_.size();
}

void AdEventThread::DeliverUntil(double now)
{
    if (freeRunning_) {
        {
            std::lock_guard lock(mutex_);
            horizon_ = now;
        }
        wake_.notify_one();
        return;
    }
    if (nextDue_.load(std::memory_order_acquire) > now) {
        return;
    }
    std::unique_lock lock(mutex_);
    horizon_ = now;
    std::uint64_t ticket = ++requested_;
    wake_.notify_one();
    done_.wait(lock, [&] { return completed_ >= ticket || stop_; });
}

void AdEventThread::RunDue(std::unique_lock<std::mutex>& lock)
{
    // The heap is read afresh after each task. With the horizon at 1.2, a task due at 1.0 that
    // schedules another for 1.1 has it run in this pass; one for 1.3 stays.
    while (!heap_.empty() && heap_.front().due <= horizon_ && !stop_) {
        std::pop_heap(heap_.begin(), heap_.end(), &Later);
        Entry entry = std::move(heap_.back());
        heap_.pop_back();
        PublishNextDue();
        lock.unlock();
        eventTime_ = entry.due;
        try {
            entry.task();
        } catch (const std::exception& e) {
            if (faultSink_) {
                faultSink_(std::string("ad network event failed: ") + e.what());
            }
        } catch (...) {
            if (faultSink_) {
                faultSink_("ad network event failed");
            }
        }
        // The task's captures go before the lock is taken again: they may hold the last reference to an ad.
        entry.task = nullptr;
        lock.lock();
    }
}

void AdEventThread::Loop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (freeRunning_) {
            wake_.wait(lock, [&] { return stop_ || (!heap_.empty() && heap_.front().due <= horizon_); });
            if (stop_) {
                return;
            }
            RunDue(lock);
            continue;
        }
        wake_.wait(lock, [&] { return stop_ || requested_ > completed_; });
        if (stop_) {
            completed_ = requested_;
            done_.notify_all();
            return;
        }
        // Noted before RunDue, which drops the lock between tasks: a request made meanwhile stays
        // above completed_ and gets a pass of its own.
        std::uint64_t serving = requested_;
        RunDue(lock);
        completed_ = serving;
        done_.notify_all();
    }
}

} // namespace dz
