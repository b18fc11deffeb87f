#pragma once

#include "platform/core/World.hpp"

namespace dz {

// Whether the device can reach the internet, as the operating system reports it. A World service
// (Reachability::Of); headless the program sets it (`dropzone simulate --offline`). Read on the main thread.
class Reachability : public WorldService {
  public:
    // The network's state as the web layer last saw it.
    static constexpr ServiceOrder kServiceOrder{30};

    static Reachability& Of(World& world);
    explicit Reachability(World& world) : world_(&world) {}

    bool InternetReachable() const { return reachable_; }
    // Every change is a "reachability" line on the timeline.
    void SetInternetReachable(bool reachable);

  private:
    World* world_;
    bool reachable_ = true;
};

} // namespace dz
