#pragma once

#include "platform/core/Registry.hpp"

namespace dz {

class World;

// Common base of scene objects and components: the World they live in and their slot in its registry.
class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    World& GetWorld() const { return *world_; }
    bool IsDestroyed() const { return destroyed_; }
    Handle GetHandle() const { return handle_; }
    Registry* GetRegistry() const { return registry_; }

  protected:
    friend class World;
    World* world_ = nullptr;
    Registry* registry_ = nullptr;
    Handle handle_;
    bool destroyed_ = false;
};

} // namespace dz
