#include "platform/physics/TriggerSpace.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/ColliderProxy.hpp"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <algorithm>
#include <limits>

namespace dz {

namespace {

// Boxes in the tree are this much larger than their collider on every side, so that a collider moving a
// little stays inside its box and the tree is not touched every step.
constexpr float kMargin = 0.1f;
// A box this much larger than its collider on any side (a shrinking zone) is fitted again.
constexpr float kSlack = 4.0f * kMargin;

btDbvtVolume Volume(const glm::vec3& min, const glm::vec3& max)
{
    return btDbvtVolume::FromMM(btVector3(min.x, min.y, min.z), btVector3(max.x, max.y, max.z));
}

btDbvtVolume TightVolume(const ColliderProxy& proxy)
{
    glm::vec3 min;
    glm::vec3 max;
    proxy.shape.Bounds(min, max);
    return Volume(min, max);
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

TriggerSpace::TriggerSpace() : tree_(std::make_unique<btDbvt>()) {}

TriggerSpace::~TriggerSpace() = default;

bool TriggerSpace::MayPair(const ColliderProxy& a, const ColliderProxy& b)
{
    if (a.role != ColliderRole::Trigger && b.role != ColliderRole::Trigger) {
        return false;
    }
    if (&a.collider->gameObject() == &b.collider->gameObject()) {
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

void TriggerSpace::Place(ColliderProxy& proxy)
{
    Mark(proxy);
    if (!proxy.shapeFinite) {
        // Left out until its numbers are fixed; the pass ends its pairs.
        if (proxy.leaf != nullptr) {
            tree_->remove(proxy.leaf);
            proxy.leaf = nullptr;
        }
        return;
    }
    btDbvtVolume tight = TightVolume(proxy);
    if (proxy.leaf != nullptr && proxy.leaf->volume.Contain(tight) && !TooLoose(proxy.leaf->volume, tight)) {
        return;
    }
    btDbvtVolume fat = tight;
    fat.Expand(btVector3(kMargin, kMargin, kMargin));
    if (proxy.leaf == nullptr) {
        proxy.leaf = tree_->insert(fat, &proxy);
    } else {
        tree_->update(proxy.leaf, fat);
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
    if (proxy.leaf != nullptr) {
        tree_->remove(proxy.leaf);
        proxy.leaf = nullptr;
    }
    if (proxy.moved) {
        moved_.erase(std::find(moved_.begin(), moved_.end(), &proxy));
        proxy.moved = false;
    }
    if (departing) {
        Forget(proxy);
    }
}

void TriggerSpace::Update(std::uint64_t step)
{
    Collect collect(candidates_);
    for (ColliderProxy* m : moved_) {
        if (m->leaf != nullptr) {
            candidates_.clear();
            tree_->collideTV(tree_->m_root, TightVolume(*m), collect);
            for (ColliderProxy* c : candidates_) {
                // A candidate placed earlier in this pass has already decided its pair with m.
                if (c == m || c->processed) {
                    continue;
                }
                std::uint32_t index = FindPair(*m, *c);
                bool overlapping = MayPair(*m, *c) && m->shape.Overlaps(c->shape);
                if (overlapping && index == kNoPair) {
                    AddPair(*m, *c, step);
                    Queue(true, *m, *c, true, true);
                } else if (overlapping) {
                    pairs_[index].seen = step;
                } else if (index != kNoPair) {
                    Queue(false, *m, *c, true, true);
                    RemovePair(index);
                }
            }
        }
        // Pairs the query did not reach are no longer overlapping, not even as boxes.
        for (std::size_t i = m->pairs.size(); i-- > 0;) {
            std::uint32_t index = m->pairs[i];
            if (pairs_[index].seen != step) {
                const Pair& pair = pairs_[index];
                Queue(false, *pair.a, *pair.b, true, true);
                RemovePair(index);
            }
        }
        m->processed = true;
    }
    for (ColliderProxy* m : moved_) {
        m->moved = false;
        m->processed = false;
    }
    if (!moved_.empty() && ++passesSinceOptimize_ >= 8) {
        passesSinceOptimize_ = 0;
        tree_->optimizeIncremental(1 + static_cast<int>(moved_.size() / 32));
    }
    moved_.clear();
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
    btDbvt::rayTest(tree_->m_root, btVector3(origin.x, origin.y, origin.z), btVector3(to.x, to.y, to.z), collect);
    bool found = false;
    float best = maxDistance;
    for (ColliderProxy* c : candidates_) {
        if (c->role != ColliderRole::Trigger) {
            continue;
        }
        int layer = c->collider->gameObject().Layer();
        if ((mask & (std::uint32_t{1} << static_cast<unsigned>(layer))) == 0) {
            continue;
        }
        float d = 0.0f;
        glm::vec3 n{0.0f};
        if (c->shape.Raycast(origin, direction, best, d, n) && (!found || d < best)) {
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
