#include "platform/ads/MainThreadQueue.hpp"

#include "platform/log/Log.hpp"

#include <exception>
#include <string>

namespace dz {

void MainThreadQueue::Post(Task task)
{
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    size_.store(tasks_.size(), std::memory_order_release);
}

void MainThreadQueue::RunOrPost(Task task)
{
    if (OnMainThread()) {
        task();
    } else {
        Post(std::move(task));
    }
}

void MainThreadQueue::Run(std::vector<Task>& batch)
{
    for (Task& task : batch) {
        // Game code must not throw across the frame loop; one that does is logged and the rest still run.
        try {
            task();
        } catch (const std::exception& e) {
            log_->Error(std::string("main-thread ad task failed: ") + e.what());
        } catch (...) {
            log_->Error("main-thread ad task failed");
        }
        task = nullptr;
    }
    batch.clear();
}

void MainThreadQueue::RunBatch()
{
    if (Empty()) {
        return;
    }
    // The batch lives in a member so that its storage is kept from frame to frame.
    std::vector<Task> batch;
    batch.swap(running_);
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
        size_.store(0, std::memory_order_release);
    }
    Run(batch);
    running_.swap(batch);
}

void MainThreadQueue::RunAll()
{
    while (!Empty()) {
        RunBatch();
    }
}

} // namespace dz
