#pragma once

#include <cstdint>

namespace dz {

class Collider;

// One change of overlap between two colliders, queued by the trigger space until the Physics service
// delivers it to side a, side b or both. Collider b is the `other` of a's callback and the other way round;
// a has the lower serial. A serial tells whether a side is still the same enabled collider at delivery.
struct TriggerEvent {
    bool enter = false;
    Collider* a = nullptr;
    Collider* b = nullptr;
    std::uint32_t serialA = 0;
    std::uint32_t serialB = 0;
    bool toA = true;
    bool toB = true;
    std::uint32_t order = 0; // place in the queue, the last tie-break of delivery order
};

} // namespace dz
