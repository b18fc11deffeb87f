#pragma once

#include "platform/core/WorldLocals.hpp"

namespace dz {

// A static field that holds one value per World. Declared where the design has a static reference, under the
// design's name, and called with the World to reach that World's value:
//
//     class myGameManager : public Component {
//         static constexpr PerWorld<Ref<myGameManager>> Instance{};
//     };
//     myGameManager::Instance(GetWorld()) = this;
//     if (myGameManager* manager = myGameManager::Instance(GetWorld()).Get()) { ... }
//
// The field itself is constant and holds nothing; its address is the key of the value in the World's
// WorldLocals, so two fields never share a value even when their types are the same. The value is made with
// its default constructor on first use and lives as long as the World.
template <class T> class PerWorld {
  public:
    constexpr PerWorld() = default;
    PerWorld(const PerWorld&) = delete;
    PerWorld& operator=(const PerWorld&) = delete;

    T& operator()(World& world) const { return LocalsOf(world).template Get<T>(this); }
    // The value if this World has made one yet, else null; never makes one.
    T* Peek(World& world) const { return LocalsOf(world).template Peek<T>(this); }
};

} // namespace dz
