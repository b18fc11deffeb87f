#pragma once

#include "platform/core/Ref.hpp"

#include <functional>

namespace dz {

class AdsManager;
class MainThreadQueue;

// The way back to the ad manager on the main thread, made on the main thread and carried by network callbacks:
// called on a network thread it only posts; the manager is looked up on the main thread and a destroyed one is
// skipped.
struct AdsManagerHop {
    Ref<AdsManager> self;
    MainThreadQueue* queue = nullptr;
    void operator()(std::function<void(AdsManager&)> fn) const;
};

} // namespace dz
