#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>

namespace dz::app {

// Runs work(0) to work(count - 1), each once, on `jobs` threads (the calling one among them; 0 for one per core),
// taking the next index as a thread comes free. A run of many independent Worlds (batch matches, explore walks):
// each work item keeps its result by its index, so what the caller reads is in index order whatever the threads
// did first.
void RunOnWorkers(std::size_t count, int jobs, const std::function<void(std::size_t)>& work);

// The threads RunOnWorkers would use for count items: jobs (0 for one per core), never more than there are items.
int WorkerCount(std::size_t count, int jobs);

// A progress bar with the time left, redrawn in place on a terminal as items finish, at most ten times a second
// and once at the end. The wall clock here is the tool's own display, no part of any World. Thread-safe.
class ProgressBar {
  public:
    // out null for none; unit names the items ("matches", "walks").
    ProgressBar(std::ostream* out, std::size_t total, std::string unit);
    void ItemDone();

  private:
    using Clock = std::chrono::steady_clock;
    std::ostream* out_;
    std::size_t total_;
    std::string unit_;
    std::size_t done_ = 0;
    double drawnAt_ = -1.0;
    Clock::time_point start_ = Clock::now();
    std::mutex mutex_;
};

// The bar's text for `done` of `total` items after `elapsed` seconds of wall time:
// "[#####.....]  50/100  50 %  2.5 matches/s  20 s left".
std::string ProgressText(std::size_t done, std::size_t total, double elapsed, const std::string& unit);

} // namespace dz::app
