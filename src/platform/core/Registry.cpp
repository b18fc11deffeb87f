/*
 * Slot tables that tell a live object from a dead one by a generation number. An object enters
 * with Add, stops being found at Kill and frees its slot at Release, so the slot cannot be reused
 * in between. Whole tables circulate the same way through a locked pool, from Acquire to Retire
 * and back.
 */
#include "platform/core/Registry.hpp"

#include <memory>
#include <mutex>

namespace dz {

namespace {
struct RegistryPool {
    std::mutex mutex;
    std::vector<std::unique_ptr<Registry>> all;
    std::vector<Registry*> idle;
};

RegistryPool& Pool()
{
    // Leaked on purpose: references held in static fields may be read during static destruction.
    static auto* pool = new RegistryPool;
    return *pool;
}
} // namespace

Registry* Registry::Acquire()
{
    RegistryPool& pool = Pool();
    std::lock_guard lock(pool.mutex);
    if (!pool.idle.empty()) {
        Registry* r = pool.idle.back();
        pool.idle.pop_back();
        return r;
    }
    pool.all.push_back(std::make_unique<Registry>());
    return pool.all.back().get();
}

void Registry::Retire(Registry* registry)
{
    // Must come before the table turns idle, because from then on another Acquire may take it.
    registry->KillAll();
    RegistryPool& pool = Pool();
    std::lock_guard lock(pool.mutex);
    pool.idle.push_back(registry);
}

Handle Registry::Add(Object* object)
{
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.object = object;
    s.killed = false;
    return Handle{index, s.generation};
}

void Registry::Kill(Handle handle)
{
    Slot& s = slots_[handle.slot];
    if (s.generation == handle.generation && !s.killed) {
        s.object = nullptr;
        s.killed = true;
        // A handle {slot, 1} misses once this reaches 2, and the next Add on the slot returns
        // {slot, 2}.
        ++s.generation;
    }
}

void Registry::Release(Handle handle)
{
    Kill(handle);
    free_.push_back(handle.slot);
}

void Registry::KillAll()
{
    free_.clear();
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        // Killed slots have already moved on; the others move here, so handles from the last user
        // miss.
        if (!s.killed) {
            ++s.generation;
        }
        s.object = nullptr;
        s.killed = false;
        free_.push_back(i);
    }
}

} // namespace dz
