#pragma once

#include <limits>

namespace dz {

// A World service's place in the order of the World's services. Each hook of a frame (OnFrameBegin,
// OnFixedStep, ...) runs through them by increasing rank, whichever of them the content happened to create
// first, and the World tears them down in the reverse order, so a service may hold on to any of a lower rank.
// Each service states its own place, with its reason, as a member
//     static constexpr ServiceOrder kServiceOrder{rank};
// so the World orders services it does not know, the kit's and the game's included. The engine's ranks go in
// steps of ten, so that a new service can be put between two. A service that states none runs after all that
// do; services of equal rank run in the order they were made. Services are still made on first use: a World
// without physics pays nothing for it.
struct ServiceOrder {
    int rank = std::numeric_limits<int>::max();

    friend constexpr bool operator<(ServiceOrder a, ServiceOrder b) { return a.rank < b.rank; }
};

// The place service T states, or the place after all that state one.
template <class T> constexpr ServiceOrder ServiceOrderOf()
{
    if constexpr (requires { T::kServiceOrder.rank; }) {
        return T::kServiceOrder;
    } else {
        return ServiceOrder{};
    }
}

} // namespace dz
