/*
 * Turns a collider's numbers and its object's placement into a world-space box, sphere or capsule,
 * and answers bounds, overlap and ray questions on it. Params::Of and Placement::Of gather the
 * input, Make derives the stored world values from both, and MoveTo later refreshes just those
 * that depend on position. The queries read the stored values and change nothing. Overlap tests
 * other than box against box compare squared distances with squared radii, which needs no square
 * root. Box tests against round shapes and rays first bring the other party into the box's own
 * frame, where the faces are axis-aligned.
 */
#include "platform/physics/WorldShape.hpp"

#include "platform/core/GameObject.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace dz {

namespace {

// Mostly compared with squared lengths, so there it stands for a length of about 1e-6; the box
// code also compares single direction components with it.
constexpr float kTiny = 1e-12f;

float LengthSq(const glm::vec3& v)
{
    return glm::dot(v, v);
}

bool Finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float Max3(const glm::vec3& v)
{
    return std::max(v.x, std::max(v.y, v.z));
}

float PointSegmentDistanceSq(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b)
{
    glm::vec3 ab = b - a;
    float len = LengthSq(ab);
    // Clamping keeps the nearest point on the segment, and a segment of no length counts as the
    // point a. With a = (0,0,0), b = (4,0,0), p = (6,3,0): 24 / 16 = 1.5 becomes 1, and the result
    // is 4 + 9 = 13.
    float t = len > kTiny ? std::clamp(glm::dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
    return LengthSq(a + ab * t - p);
}

// Closest points of two segments, after Ericson, Real-Time Collision Detection 5.1.9.
float SegmentSegmentDistanceSq(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2)
{
    glm::vec3 d1 = q1 - p1;
    glm::vec3 d2 = q2 - p2;
    glm::vec3 r = p1 - p2;
    float a = LengthSq(d1);
    float e = LengthSq(d2);
    float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kTiny && e <= kTiny) {
        return LengthSq(r);
    }
    if (a <= kTiny) {
        // The first segment is a point, so s stays 0 and t is that point's projection on the
        // second.
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            // This is a * e times the squared sine of the angle between the segments, so it nears
            // zero as they become parallel. The test below is relative to a * e, which makes it
            // independent of their lengths; parallel segments start from s = 0 and let t follow.
            float denom = a * e - b * b;
            s = denom > kTiny * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t has been clamped to an end, the earlier s no longer belongs to it. It is
            // found again by projecting that end, p2 here or q2 below, on the first segment.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return LengthSq((p1 + d1 * s) - (p2 + d2 * t));
}

// p in the box's own frame, box centred at the origin with half extents h.
float PointBoxDistanceSq(const glm::vec3& p, const glm::vec3& h)
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Negative between the two faces of this axis, where the axis adds nothing. For p =
        // (3,0,5) and h = (1,1,1) the excesses are 2, -1 and 4, giving 4 + 16 = 20.
        float excess = std::fabs(p[i]) - h[i];
        if (excess > 0.0f) {
            sum += excess * excess;
        }
    }
    return sum;
}

// Segment a-b in the box's own frame. Along the segment the squared distance is a convex, piecewise quadratic
// function of the segment parameter, with pieces split where a coordinate crosses a face plane; the exact
// minimum is at an end, a split or the vertex of one piece.
float SegmentBoxDistanceSq(const glm::vec3& a, const glm::vec3& b, const glm::vec3& h)
{
    glm::vec3 d = b - a;
    // An end inside the box, as a unit well inside a zone has: nought, which the search below would give too, as
    // both ends are among the points it looks at and no distance is below nought.
    if (PointBoxDistanceSq(a, h) == 0.0f || PointBoxDistanceSq(a + d, h) == 0.0f) {
        return 0.0f;
    }
    // Room for both ends and two face planes on each of three axes: 2 + 6 = 8.
    std::array<float, 8> splits{};
    std::size_t count = 0;
    splits[count++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // This coordinate hardly changes along the segment, so it has no useful crossing and the
        // division below would blow up.
        if (std::fabs(d[i]) <= kTiny) {
            continue;
        }
        for (float plane : {h[i], -h[i]}) {
            float t = (plane - a[i]) / d[i];
            if (t > 0.0f && t < 1.0f) {
                splits[count++] = t;
            }
        }
    }
    splits[count++] = 1.0f;
    // At most eight values: an insertion sort, which also keeps the compiler sure of the bounds.
    for (std::size_t i = 1; i < count; ++i) {
        for (std::size_t j = i; j > 0 && splits[j - 1] > splits[j]; --j) {
            std::swap(splits[j - 1], splits[j]);
        }
    }

    float best = std::numeric_limits<float>::max();
    for (std::size_t k = 0; k < count; ++k) {
        best = std::min(best, PointBoxDistanceSq(a + d * splits[k], h));
    }
    for (std::size_t k = 0; k + 1 < count; ++k) {
        float lo = splits[k];
        float hi = splits[k + 1];
        if (hi <= lo) {
            continue;
        }
        // No coordinate crosses a face plane within a piece, so its midpoint tells which side of
        // the box every coordinate is on for the whole piece.
        glm::vec3 mid = a + d * (0.5f * (lo + hi));
        // Coefficients of qa * t^2 + qb * t, summed over the axes that lie outside. The constant
        // term is left out because it doesn't move the vertex.
        float qa = 0.0f;
        float qb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            if (mid[i] > h[i]) {
                qa += d[i] * d[i];
                qb += 2.0f * d[i] * (a[i] - h[i]);
            } else if (mid[i] < -h[i]) {
                qa += d[i] * d[i];
                qb += 2.0f * d[i] * (a[i] + h[i]);
            }
        }
        // With qa near zero the distance is practically level along the piece, and its ends have
        // already been measured.
        if (qa > kTiny) {
            // For h = (1,1,1), a = (0,3,0), b = (3,0,0), the piece from 1/3 to 2/3 has qa = 18 and
            // qb = -18. So t = 0.5, the point is (1.5,1.5,0) and the squared distance 0.5, less
            // than the 1 found at either split.
            float t = std::clamp(-qb / (2.0f * qa), lo, hi);
            best = std::min(best, PointBoxDistanceSq(a + d * t, h));
        }
    }
    return best;
}

// Separating-axis test of two boxes, after Ericson 4.4.1: the three face normals of each and the nine edge
// cross products. Boxes given by centre, orthonormal axes (matrix columns) and half extents.
bool BoxesOverlap(const glm::vec3& ca, const glm::mat3& ua, const glm::vec3& ea, const glm::vec3& cb,
                  const glm::mat3& ub, const glm::vec3& eb)
{
    // A small slack keeps near-parallel edges from producing a cross product that separates by rounding.
    constexpr float kSlack = 1e-6f;
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Row i holds the i-th axis of the first box measured along the axes of the second, so
            // both boxes can be projected without going back to world space.
            r[i][j] = glm::dot(ua[i], ub[j]);
            absR[i][j] = std::fabs(r[i][j]) + kSlack;
        }
    }
    glm::vec3 d = cb - ca;
    // The offset between centres in the first box's frame; the projections below all start from
    // it.
    float t[3] = {glm::dot(d, ua[0]), glm::dot(d, ua[1]), glm::dot(d, ua[2])};

    for (int i = 0; i < 3; ++i) {
        // Half the second box's shadow on this axis. With unit half extents and a 45 degree turn
        // about z, the shadow on x is about 1.414, so centres more than 2.414 apart along x are
        // separated.
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j]) {
            return false;
        }
    }
    // The cross products are not normalised: both sides of the comparison carry the same length
    // factor, so it cancels.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3;
        int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3;
            int j2 = (j + 2) % 3;
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) {
                return false;
            }
        }
    }
    // No axis separates them. The comparisons above are strict, so boxes that just touch end up
    // here too.
    return true;
}

// Entry distance of a ray that starts outside the sphere; false when it misses or starts inside.
bool RaySphere(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& centre, float radius, float& t)
{
    // Solves t^2 + 2bt + c = 0, which holds only for a unit dir. From 5 units away, straight at a
    // sphere of radius 1: b = -5, c = 24, disc = 1 and t = 4.
    glm::vec3 m = origin - centre;
    float b = glm::dot(m, dir);
    float c = LengthSq(m) - radius * radius;
    // c is zero or less when the start is inside or on the surface; a positive b means the ray
    // heads away from the centre.
    if (c <= 0.0f || b > 0.0f) {
        return false;
    }
    float disc = b * b - c;
    if (disc < 0.0f) {
        return false;
    }
    // The smaller root is the entry; the max keeps rounding from giving a slightly negative
    // distance.
    t = std::max(-b - std::sqrt(disc), 0.0f);
    return true;
}

} // namespace

bool WorldShape::Params::Same(const Params& other) const
{
    // Comparing bits also makes 0.0 and -0.0 count as different.
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    auto same3 = [&bits](const glm::vec3& a, const glm::vec3& b) {
        return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z);
    };
    return shape == other.shape && direction == other.direction && same3(center, other.center) &&
           same3(size, other.size) && bits(radius) == bits(other.radius) && bits(height) == bits(other.height);
}

WorldShape::Params WorldShape::Params::Of(const Collider& collider)
{
    // Fields that the shape doesn't use keep their defaults, so they can't make Same report a
    // difference. The casts below are unchecked and rely on Shape() matching the collider's real
    // class.
    Params p;
    p.shape = collider.Shape();
    p.center = collider.center;
    switch (p.shape) {
    case ColliderShape::Box: p.size = static_cast<const BoxCollider&>(collider).size; break;
    case ColliderShape::Sphere: p.radius = static_cast<const SphereCollider&>(collider).radius; break;
    case ColliderShape::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        p.radius = capsule.radius;
        p.height = capsule.height;
        p.direction = capsule.direction;
        break;
    }
    }
    return p;
}

WorldShape::Placement WorldShape::Placement::Of(const GameObject& object)
{
    const Transform& t = object.transform();
    glm::mat3 local = glm::mat3_cast(t.LocalRotation());
    // Scaling the columns of the rotation applies scale before rotation.
    for (int i = 0; i < 3; ++i) {
        local[i] *= t.LocalScale()[i];
    }
    if (object.Parent() == nullptr) {
        return Placement{local, t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    }
    // Recurses up to the root, so the cost grows with the depth of the hierarchy.
    Placement parent = Of(*object.Parent());
    Placement out;
    // The basis can pick up shear when a turned child sits under an unevenly scaled parent. The
    // separate rotation and scale below can't express that, so they may differ from the basis.
    out.basis = parent.basis * local;
    out.origin = parent.basis * t.LocalPosition() + parent.origin;
    // Normalising at each level keeps rounding from building up along the chain.
    out.rotation = glm::normalize(parent.rotation * t.LocalRotation());
    out.scale = parent.scale * t.LocalScale();
    return out;
}

WorldShape WorldShape::Make(const Params& params, const Placement& placement)
{
    WorldShape s;
    s.kind_ = params.shape;
    // Kept apart from the origin so that MoveTo repeats the very same addition. The full basis is
    // used here, while the shape's axes come from the rotation alone.
    s.offset_ = placement.basis * params.center;
    s.center_ = s.offset_ + placement.origin;
    s.rotation_ = placement.rotation;
    s.axes_ = glm::mat3_cast(placement.rotation);
    // Mirrored objects have negative scale; dimensions must not be negative.
    glm::vec3 scale = glm::abs(placement.scale);
    switch (params.shape) {
    case ColliderShape::Box: s.half_ = 0.5f * glm::abs(params.size) * scale; break;
    // A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5 with
    // scale (1,3,2) gives 1.5.
    case ColliderShape::Sphere: s.radius_ = std::fabs(params.radius) * Max3(scale); break;
    case ColliderShape::Capsule: {
        // A direction outside 0 to 2 falls back to the y axis, which also keeps the column index
        // in range.
        s.axis_ = params.direction >= 0 && params.direction <= 2 ? params.direction : 1;
        int o1 = (s.axis_ + 1) % 3;
        int o2 = (s.axis_ + 2) % 3;
        s.radius_ = std::fabs(params.radius) * std::max(scale[o1], scale[o2]);
        // The height includes both caps, and can't go below the diameter. Height 2 and radius 0.5
        // with scale (1,2,1) along y give a half height of 2 and a half segment of 1.5; a shorter
        // capsule ends with half segment 0, a sphere.
        float halfHeight = std::max(0.5f * std::fabs(params.height) * scale[s.axis_], s.radius_);
        s.halfSegment_ = halfHeight - s.radius_;
        // Needs center_, axes_, axis_ and halfSegment_, so it comes last.
        s.PlaceSegment();
        break;
    }
    }
    return s;
}

void WorldShape::PlaceSegment()
{
    glm::vec3 axis = axes_[axis_];
    segmentA_ = center_ - axis * halfSegment_;
    segmentB_ = center_ + axis * halfSegment_;
}

void WorldShape::MoveTo(const glm::vec3& origin)
{
    // Same operands in the same order as in Make, which is what keeps the results identical to the
    // bit.
    center_ = offset_ + origin;
    if (kind_ == ColliderShape::Capsule) {
        PlaceSegment();
    }
}

bool WorldShape::SameSize(const WorldShape& other) const
{
    // Exact comparison, so a dimension that is not a number never matches, not even itself.
    return kind_ == other.kind_ && half_ == other.half_ && radius_ == other.radius_ &&
           halfSegment_ == other.halfSegment_ && axis_ == other.axis_;
}

void WorldShape::Bounds(glm::vec3& min, glm::vec3& max) const
{
    switch (kind_) {
    case ColliderShape::Box: {
        glm::vec3 extent{0.0f};
        for (int i = 0; i < 3; ++i) {
            // Each axis adds its reach in every world direction, giving the tightest aligned box:
            // unit half extents turned 45 degrees about z reach about 1.414 in x and y.
            extent += glm::abs(axes_[i]) * half_[i];
        }
        min = center_ - extent;
        max = center_ + extent;
        return;
    }
    case ColliderShape::Sphere:
        min = center_ - glm::vec3(radius_);
        max = center_ + glm::vec3(radius_);
        return;
    case ColliderShape::Capsule:
        // The axis may point any way, so either end can hold the smaller coordinate, and this is
        // settled for each component.
        min = glm::min(segmentA_, segmentB_) - glm::vec3(radius_);
        max = glm::max(segmentA_, segmentB_) + glm::vec3(radius_);
        return;
    }
}

bool WorldShape::IsFinite() const
{
    // Covers the derived members indirectly: offset_ shows in center_, axes_ come from rotation_,
    // and a capsule's half segment shows in its ends.
    return Finite(center_) && Finite(half_) && std::isfinite(radius_) && Finite(segmentA_) && Finite(segmentB_) &&
           std::isfinite(rotation_.w) && Finite(glm::vec3(rotation_.x, rotation_.y, rotation_.z));
}

bool WorldShape::PlaceIsFinite() const
{
    return Finite(center_) && Finite(segmentA_) && Finite(segmentB_);
}

bool WorldShape::Overlaps(const WorldShape& other) const
{
    // Order the pair so that each combination is written once: box < sphere < capsule by kind below.
    const WorldShape* a = this;
    const WorldShape* b = &other;
    auto rank = [](ColliderShape k) { return k == ColliderShape::Box ? 0 : (k == ColliderShape::Sphere ? 1 : 2); };
    // Overlap is symmetric, so swapping doesn't alter the answer. After it, a box in the pair is
    // always a.
    if (rank(a->kind_) > rank(b->kind_)) {
        std::swap(a, b);
    }
    auto toLocal = [](const WorldShape& box, const glm::vec3& p) {
        // The axes are orthonormal, so the transpose is the inverse rotation.
        return glm::transpose(box.axes_) * (p - box.center_);
    };

    if (a->kind_ == ColliderShape::Box) {
        switch (b->kind_) {
        case ColliderShape::Box: return BoxesOverlap(a->center_, a->axes_, a->half_, b->center_, b->axes_, b->half_);
        case ColliderShape::Sphere:
            return PointBoxDistanceSq(toLocal(*a, b->center_), a->half_) <= b->radius_ * b->radius_;
        case ColliderShape::Capsule:
            return SegmentBoxDistanceSq(toLocal(*a, b->segmentA_), toLocal(*a, b->segmentB_), a->half_) <=
                   b->radius_ * b->radius_;
        }
    }
    // Only round shapes are left: two of them meet when their centre points or segments are no
    // further apart than the sum of the radii.
    float reach = a->radius_ + b->radius_;
    if (a->kind_ == ColliderShape::Sphere && b->kind_ == ColliderShape::Sphere) {
        return LengthSq(a->center_ - b->center_) <= reach * reach;
    }
    if (a->kind_ == ColliderShape::Sphere) {
        return PointSegmentDistanceSq(a->center_, b->segmentA_, b->segmentB_) <= reach * reach;
    }
    return SegmentSegmentDistanceSq(a->segmentA_, a->segmentB_, b->segmentA_, b->segmentB_) <= reach * reach;
}

bool WorldShape::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, float& distance,
                         glm::vec3& normal) const
{
    // The outputs are written just before returning true, so a false return leaves the caller's
    // values alone.
    switch (kind_) {
    case ColliderShape::Sphere: {
        float t = 0.0f;
        if (!RaySphere(origin, direction, center_, radius_, t) || t > maxDistance) {
            return false;
        }
        distance = t;
        normal = glm::normalize(origin + direction * t - center_);
        return true;
    }
    case ColliderShape::Box: {
        glm::mat3 toLocal = glm::transpose(axes_);
        glm::vec3 o = toLocal * (origin - center_);
        // Turning the ray keeps its lengths, so distances found in the box's frame hold in the
        // world.
        glm::vec3 d = toLocal * direction;
        if (PointBoxDistanceSq(o, half_) <= 0.0f) {
            return false;
        }
        // Slabs: the ray is inside the box between the last face plane it crosses inwards and the first one
        // it crosses outwards.
        float enter = -std::numeric_limits<float>::max();
        // Starting from maxDistance makes the final enter > leave test reject boxes that lie too
        // far away.
        float leave = maxDistance;
        int enterAxis = -1;
        float enterSign = 0.0f;
        for (int i = 0; i < 3; ++i) {
            // The ray runs parallel to this pair of faces: it either misses for good or the pair
            // sets no limit.
            if (std::fabs(d[i]) <= kTiny) {
                if (std::fabs(o[i]) > half_[i]) {
                    return false;
                }
                continue;
            }
            float t1 = (-half_[i] - o[i]) / d[i];
            float t2 = (half_[i] - o[i]) / d[i];
            float sign = -1.0f;
            // Travelling towards negative, the ray meets the positive face first, so the entry
            // normal flips as well.
            if (t1 > t2) {
                std::swap(t1, t2);
                sign = 1.0f;
            }
            if (t1 > enter) {
                enter = t1;
                enterAxis = i;
                enterSign = sign;
            }
            leave = std::min(leave, t2);
        }
        // A negative entry means the box lies behind the start. From (-5,0,0) along +x at unit
        // half extents, enter is 4, leave is at most 6 and the normal is -x.
        if (enterAxis < 0 || enter < 0.0f || enter > leave) {
            return false;
        }
        distance = enter;
        normal = axes_[enterAxis] * enterSign;
        return true;
    }
    case ColliderShape::Capsule: {
        float r2 = radius_ * radius_;
        if (PointSegmentDistanceSq(origin, segmentA_, segmentB_) <= r2) {
            return false;
        }
        float best = std::numeric_limits<float>::max();
        glm::vec3 bestNormal{0.0f};
        glm::vec3 axis = segmentB_ - segmentA_;
        float length = std::sqrt(LengthSq(axis));
        // A shorter segment has no dependable direction to divide out; the caps alone then
        // describe the shape.
        if (length > 1e-6f) {
            glm::vec3 u = axis / length;
            glm::vec3 m = origin - segmentA_;
            // Removing the parts along the axis turns the side wall into a circle test in the
            // plane across it.
            glm::vec3 mp = m - u * glm::dot(m, u);
            glm::vec3 dp = direction - u * glm::dot(direction, u);
            float qa = LengthSq(dp);
            float qb = 2.0f * glm::dot(mp, dp);
            float qc = LengthSq(mp) - r2;
            float disc = qb * qb - 4.0f * qa * qc;
            // With qa near zero the ray runs along the axis and can enter only through a cap.
            if (qa > kTiny && disc >= 0.0f) {
                float t = (-qb - std::sqrt(disc)) / (2.0f * qa);
                // The quadratic describes an endless cylinder, so a hit counts only where it falls
                // between the two cap centres.
                float along = glm::dot(m + direction * t, u);
                if (t >= 0.0f && along >= 0.0f && along <= length) {
                    best = t;
                    bestNormal = glm::normalize(mp + dp * t);
                }
            }
        }
        // Both caps are tried even after a hit on the side. The start is outside the capsule, so
        // the smallest distance is the true entry, and cap surface buried within the cylinder
        // can't win.
        for (const glm::vec3& cap : {segmentA_, segmentB_}) {
            float t = 0.0f;
            if (RaySphere(origin, direction, cap, radius_, t) && t < best) {
                best = t;
                bestNormal = glm::normalize(origin + direction * t - cap);
            }
        }
        if (best > maxDistance) {
            return false;
        }
        distance = best;
        normal = bestNormal;
        return true;
    }
    }
    // Each case above returns, so only a kind_ outside the three gets here.
    return false;
}

} // namespace dz
