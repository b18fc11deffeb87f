/*
 * Spreads numbered items over threads and shows how far they have come. Workers draw the next
 * index from a shared counter, so a slow item holds up only its own worker. The progress bar
 * counts finished items under a lock, while its text is built from plain numbers alone.
 */
#include "app/WorkPool.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

namespace dz::app {

namespace {

// Rounds up to whole seconds: 59.2 gives "1 min 0 s". From an hour on, seconds are dropped: 3725
// gives "1 h 2 min".
std::string Duration(double seconds)
{
    auto whole = static_cast<long long>(std::ceil(std::max(seconds, 0.0)));
    if (whole < 60) {
        return std::to_string(whole) + " s";
    }
    if (whole < 3600) {
        return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
    }
    return std::to_string(whole / 3600) + " h " + std::to_string(whole % 3600 / 60) + " min";
}

} // namespace

int WorkerCount(std::size_t count, int jobs)
{
    // hardware_concurrency may return 0 when the number is unknown.
    int threads = jobs > 0 ? jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::min<int>(threads, static_cast<int>(std::max<std::size_t>(count, 1)));
}

// The work runs on several threads at once, and items may finish out of order.
void RunOnWorkers(std::size_t count, int jobs, const std::function<void(std::size_t)>& work)
{
    std::atomic<std::size_t> next{0};
    auto loop = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            work(i);
        }
    };
    std::vector<std::thread> workers;
    // Starts at 1 because the calling thread is a worker too.
    for (int j = 1; j < WorkerCount(count, jobs); ++j) {
        workers.emplace_back(loop);
    }
    loop();
    for (std::thread& worker : workers) {
        worker.join();
    }
}

ProgressBar::ProgressBar(std::ostream* out, std::size_t total, std::string unit)
    : out_(out), total_(total), unit_(std::move(unit))
{
}

void ProgressBar::ItemDone()
{
    if (out_ == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    ++done_;
    double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    // Redraws are spaced by a tenth of a second, but the last item is always drawn.
    if (done_ < total_ && elapsed - drawnAt_ < 0.1) {
        return;
    }
    drawnAt_ = elapsed;
    *out_ << "\r" << ProgressText(done_, total_, elapsed, unit_) << "\x1b[K" << (done_ == total_ ? "\n" : "")
          << std::flush;
}

std::string ProgressText(std::size_t done, std::size_t total, double elapsed, const std::string& unit)
{
    constexpr std::size_t kWidth = 30;
    total = std::max<std::size_t>(total, 1);
    done = std::min(done, total);
    // Multiplied before dividing to keep the fraction: 7 of 20 fills 10 of 30 cells.
    std::size_t filled = done * kWidth / total;
    std::ostringstream line;
    line << "[" << std::string(filled, '#') << std::string(kWidth - filled, '.') << "] " << std::setw(6) << done << "/"
         << total << "  " << std::setw(3) << done * 100 / total << " %";
    if (done > 0 && elapsed > 0.0) {
        double rate = static_cast<double>(done) / elapsed;
        line << "  " << std::fixed << std::setprecision(1) << rate << " " << unit << "/s";
        if (done < total) {
            // With 50 of 200 done in 10 s, the rate is 5 per second and 30 s are left.
            line << "  " << Duration(static_cast<double>(total - done) / rate) << " left";
        } else {
            line << "  done in " << Duration(elapsed);
        }
    }
    return line.str();
}

} // namespace dz::app
