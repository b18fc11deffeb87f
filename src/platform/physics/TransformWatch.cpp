/*
 * Walks from an object up to its root, comparing each id and transform version with the last
 * walk's and storing the new ones on the way.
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
        if (depth >= depth_) {
            if (depth > 0) {
                parents_.push_back(now);
            } else {
                own_ = now;
            }
            result = kReparented;
            continue;
        }
        Link& seen = depth == 0 ? own_ : parents_[depth - 1];
        if (seen.id != now.id) {
            result = kReparented;
        } else if (seen.version != now.version && result == kUnchanged) {
            // Only the first change sets the depth: with changes at 1 and 3, the result stays 1.
            result = static_cast<int>(depth);
        }
        seen = now;
    }
    if (depth != depth_) {
        // Drops links a shorter chain left over: going from 4 links to 2 cuts parents_ from 3 to
        // 1.
        parents_.resize(depth > 0 ? depth - 1 : 0);
        result = kReparented;
    }
    depth_ = depth;
    return result;
}

} // namespace dz
