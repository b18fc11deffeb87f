#pragma once

#include "platform/physics/TriggerEvent.hpp"

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

struct btDbvt;

namespace dz {

struct ColliderProxy;

// Finds which colliders start and stop overlapping: every trigger, and every solid carried by a Rigidbody,
// sits as a box in a Bullet dynamic AABB tree, a little larger than the collider so that it need not follow
// every small move. Each member keeps the list of members whose boxes overlap its own, renewed from the trees
// only when its box is moved; so each fixed step the colliders whose geometry changed look only at that list,
// and only those candidate pairs are decided, exactly, on their world shapes. Pairs of colliders that did not
// move keep their state for free. Volumes far larger than a unit (a zone that covers the map) are kept in a
// short list beside the trees instead, looked at by every query: in a tree they would sit in everyone's list.
// Members that moved lately sit in one tree, members at rest in another: a large volume that changes (the
// shrinking zone) is decided last in a pass, after every moving member has decided its pair with it, so it
// looks only at the members at rest, found in their own tree, and the few lately moving ones that stood still
// this pass, instead of walking every member of the map each step.
// Queues the resulting enter and leave events until the Physics service, its owner, delivers them.
class TriggerSpace {
  public:
    TriggerSpace();
    ~TriggerSpace();
    TriggerSpace(const TriggerSpace&) = delete;
    TriggerSpace& operator=(const TriggerSpace&) = delete;

    // After the proxy's shape changed: its box in the tree follows and the next Update looks at its pairs.
    void Place(ColliderProxy& proxy);
    // Ends every pair of the proxy with a leave event and takes it out of the tree. A departing proxy (its
    // collider is going away) gets no callback of its own, then or later.
    void Remove(ColliderProxy& proxy, bool departing);
    // The overlap pass over every proxy placed since the last one.
    void Update(std::uint64_t step);

    // The queue, leaves first, then enters, each in pair order.
    void TakeEvents(std::vector<TriggerEvent>& out);
    // Queued events that name this collider, for delivery before it is freed.
    void TakeEventsOf(const Collider& collider, std::vector<TriggerEvent>& out);

    // The nearest trigger on a layer in mask; the ray's direction is a unit vector.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t mask,
                 ColliderProxy*& hit, float& distance, glm::vec3& normal);

    std::size_t PairCount() const { return pairs_.size() - freePairs_.size(); }

  private:
    static constexpr std::uint32_t kNoPair = 0xFFFFFFFFu;

    // A member of the moving tree and the last pass that placed it.
    struct Active {
        ColliderProxy* proxy = nullptr;
        std::uint64_t pass = 0;
    };

    struct Pair {
        ColliderProxy* a = nullptr;
        ColliderProxy* b = nullptr;
        std::uint32_t indexInA = 0;
        std::uint32_t indexInB = 0;
        std::uint64_t seen = 0;
    };

    static bool MayPair(const ColliderProxy& a, const ColliderProxy& b);
    void Mark(ColliderProxy& proxy);
    std::uint32_t FindPair(const ColliderProxy& a, const ColliderProxy& b) const;
    void AddPair(ColliderProxy& a, ColliderProxy& b, std::uint64_t step);
    void RemovePair(std::uint32_t index);
    void Unlink(ColliderProxy& proxy, std::uint32_t slot);
    void Queue(bool enter, const ColliderProxy& x, const ColliderProxy& y, bool toX, bool toY);
    void Forget(const ColliderProxy& proxy);
    void Unplace(ColliderProxy& proxy);
    void Relink(ColliderProxy& proxy);
    void Candidates(ColliderProxy& proxy);
    void Decide(ColliderProxy& m, std::uint64_t step);
    void DecideWith(ColliderProxy& m, ColliderProxy& c, std::uint64_t step);
    void Wake(ColliderProxy& proxy);
    void Rest(std::size_t activeIndex);
    void Deactivate(const ColliderProxy& proxy);

    std::unique_ptr<btDbvt> tree_;    // members placed in the last kRestAfter passes
    std::unique_ptr<btDbvt> resting_; // the others
    std::vector<Active> active_;      // the members of tree_
    std::uint64_t pass_ = 1;          // the number of the coming Update
    std::vector<Pair> pairs_;
    std::vector<std::uint32_t> freePairs_;
    std::vector<ColliderProxy*> large_;
    std::vector<ColliderProxy*> moved_;
    std::vector<ColliderProxy*> candidates_;
    std::vector<TriggerEvent> queue_;
    std::uint32_t nextOrder_ = 0;
    int passesSinceOptimize_ = 0;
};

} // namespace dz
