/*
 * Gives a World its Reachability service, created on first request, and records a timeline event
 * when the online state changes rather than on each call.
 */
#include "platform/web/Reachability.hpp"

namespace dz {

Reachability& Reachability::Of(World& world)
{
    if (Reachability* r = world.GetService<Reachability>()) {
        return *r;
    }
    return world.AddService<Reachability>(world);
}

void Reachability::SetInternetReachable(bool reachable)
{
    if (reachable == reachable_) {
        return;
    }
    reachable_ = reachable;
    world_->GetTimeline().Record("reachability").Bool("online", reachable);
}

} // namespace dz
