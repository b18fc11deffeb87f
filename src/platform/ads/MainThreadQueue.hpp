#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dz {

class Log;

// Work handed to the main thread: network threads post here and never touch game state themselves. Run at the
// ad layer's delivery point of the frame, in the order posted. Owned by the ad runtime.
class MainThreadQueue {
  public:
    using Task = std::function<void()>;

    explicit MainThreadQueue(Log& log) : log_(&log), mainThread_(std::this_thread::get_id()) {}

    // Any thread.
    void Post(Task task);
    // On the main thread runs the task now, elsewhere posts it.
    void RunOrPost(Task task);
    bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // Main thread. Runs what was posted before the call; what those tasks post waits for the next run.
    void RunBatch();
    // Main thread. Runs until nothing is left, also what the tasks post meanwhile.
    void RunAll();
    bool Empty() const { return size_.load(std::memory_order_acquire) == 0; }

  private:
    void Run(std::vector<Task>& batch);

    Log* log_;
    std::thread::id mainThread_;
    std::mutex mutex_;
    std::vector<Task> tasks_;
    std::vector<Task> running_;
    std::atomic<std::size_t> size_{0};
};

} // namespace dz
