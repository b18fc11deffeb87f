#include "platform/physics/TriggerSpace.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/ColliderProxy.hpp"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <algorithm>
#include <limits>

namespace dz {

namespace {

// Boxes in the tree are this much larger than their collider on every side, so that a unit walking at a run
// stays inside its box for ten steps or more and the tree is not touched every step. Larger boxes put a few more
// neighbours in each member's list, which costs far less than the updates and re-queries they spare.
constexpr float kMargin = 1.0f;
// A box this much larger than its collider on any side (a shrinking zone) is fitted again.
constexpr float kSlack = 4.0f * kMargin;
// Volumes wider than this along any axis go in the short list rather than the tree.
constexpr float kLargeExtent = 40.0f;
// A member not placed for this many passes (half a second of fixed steps) moves to the tree of members at rest.
// Long enough that a unit pausing between legs of its walk stays put: each move between the trees is a removal
// and an insertion, and may allocate tree nodes.
constexpr std::uint64_t kRestAfter = 30;

btDbvtVolume Volume(const glm::vec3& min, const glm::vec3& max)
{
    return btDbvtVolume::FromMM(btVector3(min.x, min.y, min.z), btVector3(max.x, max.y, max.z));
}

btDbvtVolume TightVolume(const ColliderProxy& proxy)
{
    return Volume(proxy.boundsMin, proxy.boundsMax);
}

// Whether the bounds of two colliders come within a centimetre of each other: shapes that touch always do,
// whatever the rounding of their bounds.
bool BoundsNear(const ColliderProxy& a, const ColliderProxy& b)
{
    constexpr float kSlop = 0.01f;
    return a.boundsMin.x <= b.boundsMax.x + kSlop && b.boundsMin.x <= a.boundsMax.x + kSlop &&
           a.boundsMin.y <= b.boundsMax.y + kSlop && b.boundsMin.y <= a.boundsMax.y + kSlop &&
           a.boundsMin.z <= b.boundsMax.z + kSlop && b.boundsMin.z <= a.boundsMax.z + kSlop;
}

bool TooLoose(const btDbvtVolume& fat, const btDbvtVolume& tight)
{
    for (int i = 0; i < 3; ++i) {
        if (tight.Mins()[i] - fat.Mins()[i] > kSlack || fat.Maxs()[i] - tight.Maxs()[i] > kSlack) {
            return true;
        }
    }
    return false;
}

struct Collect : btDbvt::ICollide {
    explicit Collect(std::vector<ColliderProxy*>& into) : out(&into) {}
    void Process(const btDbvtNode* leaf) override { out->push_back(static_cast<ColliderProxy*>(leaf->data)); }
    std::vector<ColliderProxy*>* out;
};

} // namespace

TriggerSpace::TriggerSpace() : tree_(std::make_unique<btDbvt>()), resting_(std::make_unique<btDbvt>()) {}

TriggerSpace::~TriggerSpace() = default;

bool TriggerSpace::MayPair(const ColliderProxy& a, const ColliderProxy& b)
{
    if (a.role != ColliderRole::Trigger && b.role != ColliderRole::Trigger) {
        return false;
    }
    if (a.object == b.object) {
        return false;
    }
    return a.body == nullptr || a.body != b.body;
}

void TriggerSpace::Mark(ColliderProxy& proxy)
{
    if (!proxy.moved) {
        proxy.moved = true;
        moved_.push_back(&proxy);
    }
}

namespace {
void DropNear(ColliderProxy& a, ColliderProxy& b)
{
    a.near.erase(std::find(a.near.begin(), a.near.end(), &b));
    b.near.erase(std::find(b.near.begin(), b.near.end(), &a));
}
} // namespace

void TriggerSpace::Unplace(ColliderProxy& proxy)
{
    if (proxy.leaf != nullptr) {
        while (!proxy.near.empty()) {
            DropNear(proxy, *proxy.near.back());
        }
        if (proxy.resting) {
            resting_->remove(proxy.leaf);
        } else {
            tree_->remove(proxy.leaf);
            Deactivate(proxy);
        }
        proxy.leaf = nullptr;
        proxy.resting = false;
    }
    if (proxy.large) {
        ColliderProxy* last = large_.back();
        large_[proxy.largeIndex] = last;
        last->largeIndex = proxy.largeIndex;
        large_.pop_back();
        proxy.large = false;
    }
}

void TriggerSpace::Place(ColliderProxy& proxy)
{
    Mark(proxy);
    if (!proxy.shapeFinite) {
        // Left out until its numbers are fixed; the pass ends its pairs.
        Unplace(proxy);
        return;
    }
    proxy.shape.Bounds(proxy.boundsMin, proxy.boundsMax);
    glm::vec3 extent = proxy.boundsMax - proxy.boundsMin;
    if (std::max(extent.x, std::max(extent.y, extent.z)) > kLargeExtent) {
        if (!proxy.large) {
            Unplace(proxy);
            proxy.large = true;
            proxy.largeIndex = static_cast<std::uint32_t>(large_.size());
            large_.push_back(&proxy);
        }
        return;
    }
    if (proxy.large) {
        Unplace(proxy);
    }
    btDbvtVolume tight = TightVolume(proxy);
    if (proxy.leaf != nullptr) {
        if (proxy.resting) {
            Wake(proxy);
        }
        active_[proxy.activeIndex].pass = pass_;
        if (proxy.leaf->volume.Contain(tight) && !TooLoose(proxy.leaf->volume, tight)) {
            return;
        }
    }
    btDbvtVolume fat = tight;
    fat.Expand(btVector3(kMargin, kMargin, kMargin));
    if (proxy.leaf == nullptr) {
        proxy.leaf = tree_->insert(fat, &proxy);
        proxy.activeIndex = static_cast<std::uint32_t>(active_.size());
        active_.push_back(Active{&proxy, pass_});
    } else {
        tree_->update(proxy.leaf, fat);
    }
    Relink(proxy);
}

void TriggerSpace::Wake(ColliderProxy& proxy)
{
    // Same box, so the lists of neighbours stay true.
    btDbvtVolume box = proxy.leaf->volume;
    resting_->remove(proxy.leaf);
    proxy.leaf = tree_->insert(box, &proxy);
    proxy.resting = false;
    proxy.activeIndex = static_cast<std::uint32_t>(active_.size());
    active_.push_back(Active{&proxy, pass_});
}

void TriggerSpace::Deactivate(const ColliderProxy& proxy)
{
    std::uint32_t index = proxy.activeIndex;
    active_[index] = active_.back();
    active_[index].proxy->activeIndex = index;
    active_.pop_back();
}

void TriggerSpace::Rest(std::size_t activeIndex)
{
    ColliderProxy& proxy = *active_[activeIndex].proxy;
    btDbvtVolume box = proxy.leaf->volume;
    tree_->remove(proxy.leaf);
    Deactivate(proxy);
    proxy.leaf = resting_->insert(box, &proxy);
    proxy.resting = true;
}

void TriggerSpace::Relink(ColliderProxy& proxy)
{
    const btDbvtVolume& box = proxy.leaf->volume;
    for (std::size_t i = proxy.near.size(); i-- > 0;) {
        ColliderProxy& other = *proxy.near[i];
        if (!Intersect(box, other.leaf->volume)) {
            DropNear(proxy, other);
        }
    }
    candidates_.clear();
    Collect collect(candidates_);
    tree_->collideTV(tree_->m_root, box, collect);
    resting_->collideTV(resting_->m_root, box, collect);
    for (ColliderProxy* other : candidates_) {
        if (other != &proxy && std::find(proxy.near.begin(), proxy.near.end(), other) == proxy.near.end()) {
            proxy.near.push_back(other);
            other->near.push_back(&proxy);
        }
    }
}

void TriggerSpace::Remove(ColliderProxy& proxy, bool departing)
{
    for (std::size_t i = proxy.pairs.size(); i-- > 0;) {
        std::uint32_t index = proxy.pairs[i];
        const Pair& pair = pairs_[index];
        ColliderProxy& other = pair.a == &proxy ? *pair.b : *pair.a;
        Queue(false, proxy, other, !departing, true);
        RemovePair(index);
    }
    Unplace(proxy);
    if (proxy.moved) {
        moved_.erase(std::find(moved_.begin(), moved_.end(), &proxy));
        proxy.moved = false;
    }
    if (departing) {
        Forget(proxy);
    }
}

void TriggerSpace::Candidates(ColliderProxy& proxy)
{
    candidates_.clear();
    // Decided after every member placed in this pass: only those at rest and the moving ones that stood still
    // can still have a pair to decide with it.
    btDbvtVolume tight = TightVolume(proxy);
    Collect collect(candidates_);
    resting_->collideTV(resting_->m_root, tight, collect);
    for (const Active& a : active_) {
        if (a.pass != pass_ && Intersect(a.proxy->leaf->volume, tight)) {
            candidates_.push_back(a.proxy);
        }
    }
}

void TriggerSpace::DecideWith(ColliderProxy& m, ColliderProxy& c, std::uint64_t step)
{
    // A candidate placed earlier in this pass has already decided its pair with m. One whose bounds miss m's
    // cannot overlap it: a pair it had is ended with the others the pass did not reach.
    if (&c == &m || c.processed || !BoundsNear(m, c)) {
        return;
    }
    std::uint32_t index = FindPair(m, c);
    bool overlapping = MayPair(m, c) && m.shape.Overlaps(c.shape);
    if (overlapping && index == kNoPair) {
        AddPair(m, c, step);
        Queue(true, m, c, true, true);
    } else if (overlapping) {
        pairs_[index].seen = step;
    } else if (index != kNoPair) {
        Queue(false, m, c, true, true);
        RemovePair(index);
    }
}

void TriggerSpace::Decide(ColliderProxy& m, std::uint64_t step)
{
    if (m.large) {
        Candidates(m);
        for (ColliderProxy* c : candidates_) {
            DecideWith(m, *c, step);
        }
    } else if (m.leaf != nullptr) {
        // Deciding a pair changes no list of neighbours.
        for (ColliderProxy* c : m.near) {
            DecideWith(m, *c, step);
        }
    }
    if (m.leaf != nullptr || m.large) {
        for (ColliderProxy* big : large_) {
            DecideWith(m, *big, step);
        }
    }
    // Pairs the query did not reach are no longer overlapping, not even as boxes.
    for (std::size_t i = m.pairs.size(); i-- > 0;) {
        std::uint32_t index = m.pairs[i];
        if (pairs_[index].seen != step) {
            const Pair& pair = pairs_[index];
            Queue(false, *pair.a, *pair.b, true, true);
            RemovePair(index);
        }
    }
    m.processed = true;
}

void TriggerSpace::Update(std::uint64_t step)
{
    // Members in the trees first, each deciding its pairs with the large volumes too, so that a large volume
    // that changed is left only the members that did not move.
    for (ColliderProxy* m : moved_) {
        if (!m->large) {
            Decide(*m, step);
        }
    }
    for (ColliderProxy* m : moved_) {
        if (m->large) {
            Decide(*m, step);
        }
    }
    for (ColliderProxy* m : moved_) {
        m->moved = false;
        m->processed = false;
    }
    for (std::size_t i = active_.size(); i-- > 0;) {
        if (pass_ - active_[i].pass >= kRestAfter) {
            Rest(i);
        }
    }
    if (!moved_.empty() && ++passesSinceOptimize_ >= 8) {
        passesSinceOptimize_ = 0;
        tree_->optimizeIncremental(1 + static_cast<int>(moved_.size() / 32));
        resting_->optimizeIncremental(1);
    }
    moved_.clear();
    ++pass_;
}

std::uint32_t TriggerSpace::FindPair(const ColliderProxy& a, const ColliderProxy& b) const
{
    // A zone may hold thousands of pairs, a unit a handful: search the shorter list.
    const ColliderProxy& shorter = a.pairs.size() <= b.pairs.size() ? a : b;
    const ColliderProxy& other = &shorter == &a ? b : a;
    for (std::uint32_t index : shorter.pairs) {
        const Pair& pair = pairs_[index];
        if (pair.a == &other || pair.b == &other) {
            return index;
        }
    }
    return kNoPair;
}

void TriggerSpace::AddPair(ColliderProxy& a, ColliderProxy& b, std::uint64_t step)
{
    std::uint32_t index;
    if (!freePairs_.empty()) {
        index = freePairs_.back();
        freePairs_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(pairs_.size());
        pairs_.emplace_back();
    }
    Pair& pair = pairs_[index];
    pair.a = &a;
    pair.b = &b;
    pair.indexInA = static_cast<std::uint32_t>(a.pairs.size());
    pair.indexInB = static_cast<std::uint32_t>(b.pairs.size());
    pair.seen = step;
    a.pairs.push_back(index);
    b.pairs.push_back(index);
}

void TriggerSpace::Unlink(ColliderProxy& proxy, std::uint32_t slot)
{
    std::uint32_t last = proxy.pairs.back();
    proxy.pairs[slot] = last;
    Pair& moved = pairs_[last];
    (moved.a == &proxy ? moved.indexInA : moved.indexInB) = slot;
    proxy.pairs.pop_back();
}

void TriggerSpace::RemovePair(std::uint32_t index)
{
    Pair pair = pairs_[index];
    Unlink(*pair.a, pair.indexInA);
    Unlink(*pair.b, pair.indexInB);
    pairs_[index] = Pair{};
    freePairs_.push_back(index);
}

void TriggerSpace::Queue(bool enter, const ColliderProxy& x, const ColliderProxy& y, bool toX, bool toY)
{
    bool xFirst = x.serial < y.serial;
    const ColliderProxy& a = xFirst ? x : y;
    const ColliderProxy& b = xFirst ? y : x;
    queue_.push_back(TriggerEvent{enter, a.collider, b.collider, a.serial, b.serial, xFirst ? toX : toY,
                                  xFirst ? toY : toX, nextOrder_++});
}

void TriggerSpace::Forget(const ColliderProxy& proxy)
{
    for (TriggerEvent& e : queue_) {
        if (e.a == proxy.collider && e.serialA == proxy.serial) {
            e.toA = false;
        }
        if (e.b == proxy.collider && e.serialB == proxy.serial) {
            e.toB = false;
        }
    }
}

void TriggerSpace::TakeEvents(std::vector<TriggerEvent>& out)
{
    // A total order, so the plain sort is deterministic and needs no buffer.
    auto order = [](const TriggerEvent& x, const TriggerEvent& y) {
        if (x.enter != y.enter) {
            return !x.enter;
        }
        if (x.serialA != y.serialA) {
            return x.serialA < y.serialA;
        }
        return x.serialB != y.serialB ? x.serialB < y.serialB : x.order < y.order;
    };
    std::sort(queue_.begin(), queue_.end(), order);
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
    nextOrder_ = 0;
}

void TriggerSpace::TakeEventsOf(const Collider& collider, std::vector<TriggerEvent>& out)
{
    auto names = [&collider](const TriggerEvent& e) { return e.a == &collider || e.b == &collider; };
    for (const TriggerEvent& e : queue_) {
        if (names(e)) {
            out.push_back(e);
        }
    }
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), names), queue_.end());
}

bool TriggerSpace::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t mask,
                           ColliderProxy*& hit, float& distance, glm::vec3& normal)
{
    candidates_.clear();
    Collect collect(candidates_);
    glm::vec3 to = origin + direction * maxDistance;
    btVector3 from(origin.x, origin.y, origin.z);
    btVector3 end(to.x, to.y, to.z);
    btDbvt::rayTest(tree_->m_root, from, end, collect);
    btDbvt::rayTest(resting_->m_root, from, end, collect);
    candidates_.insert(candidates_.end(), large_.begin(), large_.end());
    bool found = false;
    float best = maxDistance;
    for (ColliderProxy* c : candidates_) {
        if (c->role != ColliderRole::Trigger || c->collider->IsDestroyed()) {
            continue;
        }
        int layer = c->collider->gameObject().Layer();
        if ((mask & (std::uint32_t{1} << static_cast<unsigned>(layer))) == 0) {
            continue;
        }
        float d = 0.0f;
        glm::vec3 n{0.0f};
        // Two trees list their members in no set order: a tie goes to the older collider.
        if (c->shape.Raycast(origin, direction, best, d, n) &&
            (!found || d < best || (d == best && c->serial < hit->serial))) {
            found = true;
            best = d;
            hit = c;
            normal = n;
        }
    }
    distance = best;
    return found;
}

} // namespace dz
