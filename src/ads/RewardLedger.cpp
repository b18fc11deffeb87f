#include "ads/RewardLedger.hpp"

#include <algorithm>

namespace dz {

std::uint64_t RewardLedger::Hold(Source source, std::uint64_t show, Action action)
{
    if (action) {
        held_.push_back(Held{source, show, std::move(action)});
    }
    return show;
}

void RewardLedger::Pay(Source source, std::uint64_t show, World& world)
{
    auto held =
        std::find_if(held_.begin(), held_.end(), [&](const Held& r) { return r.source == source && r.show == show; });
    if (held == held_.end()) {
        return;
    }
    Action action = std::move(held->action);
    held_.erase(held);
    // The action may show another ad, or destroy the manager's scene objects (and this ledger with them): it
    // runs last.
    action(world);
}

void RewardLedger::Drop(Source source, std::uint64_t show)
{
    std::erase_if(held_, [&](const Held& r) { return r.source == source && r.show == show; });
}

} // namespace dz
