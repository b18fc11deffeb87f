#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dz {

// The thread on which one simulated network raises its notifications, as a real SDK does from its own threads.
// Events are scheduled at points of unscaled time. In lock step (every run) the frame loop hands the thread a
// time and waits until every event due by then has run, so a seed gives the same timeline whatever the machine;
// free-running (the thread stress test) the thread runs due events on its own while the frame loop goes on.
// Owned by its network; the thread starts with the first event and is joined when the network goes.
class AdEventThread {
  public:
    using Task = std::function<void()>;
    // A task that throws is reported here, on the network thread; the owner posts it to the main thread.
    using FaultSink = std::function<void(std::string)>;

    explicit AdEventThread(bool freeRunning = false);
    ~AdEventThread();
    AdEventThread(const AdEventThread&) = delete;
    AdEventThread& operator=(const AdEventThread&) = delete;

    // Any thread. Events due at the same time run in the order they were scheduled.
    void At(double due, Task task);
    // Main thread. Lock step: runs every event due by now, also those scheduled by events that are themselves
    // due by now, and returns when they are done; nothing to do costs one atomic read. Free-running: moves the
    // thread's horizon to now and returns at once.
    void DeliverUntil(double now);
    // On the network thread inside an event: the time the event was due. Follow-ups are scheduled from it, so
    // they do not depend on how late the frame came.
    double EventTime() const { return eventTime_; }
    void SetFaultSink(FaultSink sink) { faultSink_ = std::move(sink); }
    bool FreeRunning() const { return freeRunning_; }
    // Joins the thread and drops the events not yet run; later events are ignored. Idempotent.
    void Stop();
    // The earliest due time of the events not yet run; infinity when none is.
    double NextDue() const { return nextDue_.load(std::memory_order_acquire); }
    // Events scheduled and not yet run.
    std::size_t Pending() const;

  private:
    struct Entry {
        double due;
        std::uint64_t seq;
        Task task;
    };
    static bool Later(const Entry& a, const Entry& b) { return a.due > b.due || (a.due == b.due && a.seq > b.seq); }
    void Loop();
    void RunDue(std::unique_lock<std::mutex>& lock);
    void PublishNextDue();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<Entry> heap_;
    std::uint64_t nextSeq_ = 0;
    double horizon_ = -1.0;
    std::uint64_t requested_ = 0;
    std::uint64_t completed_ = 0;
    bool stop_ = false;
    bool started_ = false;
    const bool freeRunning_;
    double eventTime_ = 0.0;
    // The earliest due time, readable without the lock, so an idle frame does not wake the thread.
    std::atomic<double> nextDue_{std::numeric_limits<double>::infinity()};
    FaultSink faultSink_;
    std::thread thread_;
};

} // namespace dz
