/*
 * Walks from the object up to its root, comparing each id and version with the link stored at that
 * depth, then overwriting it.
 */
#include "platform/physics/TransformWatch.hpp"

#include "platform/core/GameObject.hpp"

namespace dz {

int TransformWatch::Update(const GameObject& object)
{
    int result = kUnchanged;
    std::size_t depth = 0;
    for (const GameObject* at = &object; at != nullptr; at = at->Parent(), ++depth) {
        Link now{at->Id(), at->transform().Version()};
        if (depth >= links_.size()) {
            links_.push_back(now);
            result = kReparented;
            continue;
        }
        Link& seen = links_[depth];
        if (seen.id != now.id) {
            result = kReparented;
        } else if (seen.version != now.version && result == kUnchanged) {
            // Only the first change counts, so the nearest depth wins and kReparented is kept.
            result = static_cast<int>(depth);
        }
        seen = now;
    }
    // The chain got shorter: with three links stored and two walked, the third is dropped.
    if (depth != links_.size()) {
        links_.resize(depth);
        result = kReparented;
    }
    return result;
}

} // namespace dz
