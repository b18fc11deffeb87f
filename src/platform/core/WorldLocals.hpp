#pragma once

#include <cstddef>
#include <typeinfo>
#include <vector>

namespace dz {

class World;

// The values a World keeps on behalf of code that would otherwise need a static field: the design's static
// references (an Instance of a manager, an event shared by all screens) live here, one set per World, so
// that several Worlds in one process never see each other's. Owned by the World; a value is made on first
// use with its default constructor and destroyed with the World, after its objects, newest first.
// Reached through PerWorld<T> (PerWorld.hpp), which supplies the key.
class WorldLocals {
  public:
    WorldLocals() = default;
    WorldLocals(const WorldLocals&) = delete;
    WorldLocals& operator=(const WorldLocals&) = delete;
    ~WorldLocals() { Clear(); }

    // The value kept under key, made now if there is none yet.
    template <class T> T& Get(const void* key)
    {
        if (void* found = Find(key, typeid(T))) {
            return *static_cast<T*>(found);
        }
        T* made = new T();
        Insert(key, typeid(T), made, [](void* value) { delete static_cast<T*>(value); });
        return *made;
    }
    // The value kept under key, or null without making one.
    template <class T> T* Peek(const void* key) const { return static_cast<T*>(Find(key, typeid(T))); }

    std::size_t Size() const { return entries_.size(); }
    // Destroys every value, newest first. A destructor may not reach back into this store.
    void Clear();

  private:
    struct Entry {
        const void* key;
        const std::type_info* type;
        void* value;
        void (*destroy)(void*);
    };
    void* Find(const void* key, const std::type_info& type) const;
    void Insert(const void* key, const std::type_info& type, void* value, void (*destroy)(void*));

    std::vector<Entry> entries_;
};

// The store of a World; defined with World so that this header needs nothing of it.
WorldLocals& LocalsOf(World& world);

} // namespace dz
