#pragma once

#include <cstdint>
#include <vector>

namespace dz {

class Object;

// Slot and generation of a live engine object.
struct Handle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

// The slot table behind Ref<T>: a slot's generation moves on the moment its object is destroyed, so every
// reference to it reads as empty at once, also after the slot is reused. A World borrows one table for its
// lifetime; tables are pooled for the whole process and never freed, so a reference that outlives its World
// (a static Instance field from an earlier test) still reads as empty instead of touching freed memory.
class Registry {
  public:
    static Registry* Acquire();
    static void Retire(Registry* registry);

    Handle Add(Object* object);
    // The object reads as absent from now on; the slot is not reused until Release.
    void Kill(Handle handle);
    void Release(Handle handle);

    Object* Get(std::uint32_t slot, std::uint32_t generation) const
    {
        if (slot >= slots_.size()) {
            return nullptr;
        }
        const Slot& s = slots_[slot];
        return s.generation == generation ? s.object : nullptr;
    }

  private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
        bool killed = false;
    };
    void KillAll();

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

} // namespace dz
