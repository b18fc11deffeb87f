#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace dz {

class GameObject;

// Notices whether an object may have been moved, turned or scaled since it was last looked at: it keeps the
// object ids and transform versions of the object and every parent up to the root. Cheaper than composing
// world matrices, and exact: a transform's version moves on with every write. Owned by a collider's or a
// body's record in the Physics service.
class TransformWatch {
  public:
    static constexpr int kUnchanged = -1;
    static constexpr int kReparented = std::numeric_limits<int>::max();

    // kUnchanged, the depth of the nearest changed transform (0 = the object's own), or kReparented when the
    // chain of parents is not the one seen last time. Remembers what it saw.
    int Update(const GameObject& object);
    // The next Update reports kReparented.
    void Reset()
    {
        depth_ = 0;
        parents_.clear();
    }

  private:
    struct Link {
        std::uint64_t id;
        std::uint64_t version;
    };
    // The object's own link is kept in place: most watched objects are roots (units walking about), and
    // every physics step looks at each of them, so it costs no trip to a separate block of memory.
    Link own_{0, 0};
    std::size_t depth_ = 0;     // links seen last time, the object's own included
    std::vector<Link> parents_; // the parents' links, nearest first
};

} // namespace dz
