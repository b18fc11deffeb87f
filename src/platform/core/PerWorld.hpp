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
// This is the one way a World's single scene components are reached: a PerWorld<Ref<T>> under the design's
// name, set by the component as it wakes. Most of the game's static references were already this, and a Ref
// reads as empty the moment its object is destroyed, so a destroyed instance counts as absent with no check at
// the call; a search of the scene at every call (FindObjectOfType) costs a scan and finds whatever happens to come
// first. A component that must be reachable before it wakes (its object still switched off) keeps the same field
// and fills it on first use from one search that counts inactive objects. Engine and game services (input,
// physics, settings) are no scene components: they are WorldServices, reached by their static Of(World&).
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
