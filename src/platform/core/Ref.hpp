#pragma once

#include "platform/core/Object.hpp"

#include <cstdint>
#include <type_traits>

namespace dz {

// Weak reference to a scene object or component. Reads as empty the moment its target is destroyed and
// stays empty when the slot is reused; the only way game code holds on to another object across frames.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    Ref(T& target) { Assign(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref(const Ref<U>& other)
    {
        Assign(other.Get());
    }

    T* Get() const
    {
        if (registry_ == nullptr) {
            return nullptr;
        }
        // The slot holds the exact object this reference was made from, so the static downcast is safe.
        return static_cast<T*>(static_cast<Object*>(registry_->Get(slot_, generation_)));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { registry_ = nullptr; }

  private:
    void Assign(T* target)
    {
        if (target == nullptr || target->IsDestroyed()) {
            registry_ = nullptr;
            return;
        }
        const Object* object = target;
        registry_ = object->GetRegistry();
        slot_ = object->GetHandle().slot;
        generation_ = object->GetHandle().generation;
    }

    Registry* registry_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace dz
