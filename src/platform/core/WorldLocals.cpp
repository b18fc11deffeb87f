#include "platform/core/WorldLocals.hpp"

#include <cstdlib>
#include <utility>

namespace dz {

void* WorldLocals::Find(const void* key, const std::type_info& type) const
{
    // A handful of entries per World: a linear scan over pointers beats hashing.
    for (const Entry& entry : entries_) {
        if (entry.key == key) {
            // One key always names one type; anything else is a fault in the engine, not bad input.
            if (*entry.type != type) {
                std::abort();
            }
            return entry.value;
        }
    }
    return nullptr;
}

void WorldLocals::Insert(const void* key, const std::type_info& type, void* value, void (*destroy)(void*))
{
    entries_.push_back(Entry{key, &type, value, destroy});
}

void WorldLocals::Clear()
{
    std::vector<Entry> entries;
    entries.swap(entries_);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        it->destroy(it->value);
    }
}

} // namespace dz
