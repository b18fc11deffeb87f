/*
 * Checks WorldShape's geometry without building a game world. Place, Box, Sphere and Capsule turn
 * a few numbers into shapes through WorldShape::Make, and the tests then question those shapes
 * about their sizes, overlaps, ray hits and finiteness. Expected answers are either worked out by
 * hand in case tables or come from a second computation: a shape made afresh, or the gap that
 * NearestOn and ProjectedDistance find by iteration. The random tests start from fixed seeds, so
 * one build meets the same trials on each run.
 */
#include "platform/physics/WorldShape.hpp"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>
#include <random>

namespace dz {
namespace {

// Fills basis, rotation and scale so that they agree, since a shape may read the turn and the
// scale separately as well as combined. A factor may be negative: the sign then goes into its
// basis column.
WorldShape::Placement Place(const glm::vec3& origin, const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                            const glm::vec3& scale = glm::vec3(1.0f))
{
    WorldShape::Placement p;
    p.basis = glm::mat3_cast(rotation);
    // glm matrices are indexed by column, so this scales first and turns second. With a 90 degree
    // turn about z and scale {1, -3, 2}, column 1 is (-1, 0, 0) times -3, which is (3, 0, 0).
    for (int i = 0; i < 3; ++i) {
        p.basis[i] *= scale[i];
    }
    p.origin = origin;
    p.rotation = rotation;
    p.scale = scale;
    return p;
}

// The size is given as full edge lengths: {2, 2, 2} reaches 1 from the centre along each of the
// box's own axes.
WorldShape Box(const glm::vec3& at, const glm::vec3& size, const glm::quat& rotation = glm::quat(1, 0, 0, 0))
{
    WorldShape::Params p;
    p.shape = ColliderShape::Box;
    p.size = size;
    return WorldShape::Make(p, Place(at, rotation));
}

WorldShape Sphere(const glm::vec3& at, float radius)
{
    WorldShape::Params p;
    p.shape = ColliderShape::Sphere;
    p.radius = radius;
    return WorldShape::Make(p, Place(at));
}

// The height is the full length with both caps. Radius 0.5 and height 3 leave a segment reaching 1
// from the centre and tips at 1.5. Direction picks the local axis: 0 is x, 1 is y, 2 is z.
WorldShape Capsule(const glm::vec3& at, float radius, float height, int direction = 1,
                   const glm::quat& rotation = glm::quat(1, 0, 0, 0))
{
    WorldShape::Params p;
    p.shape = ColliderShape::Capsule;
    p.radius = radius;
    p.height = height;
    p.direction = direction;
    return WorldShape::Make(p, Place(at, rotation));
}

// The axis is passed on as it is, and glm::angleAxis expects unit length, so callers must give a
// unit vector.
glm::quat Turn(float degrees, const glm::vec3& axis)
{
    return glm::angleAxis(glm::radians(degrees), axis);
}

TEST(WorldShapeTest, SizesFollowTheWorldScaleAsMainstreamEnginesDo)
{
    WorldShape::Params sphere;
    sphere.shape = ColliderShape::Sphere;
    sphere.radius = 0.5f;
    sphere.center = {0, 1, 0};
    WorldShape s = WorldShape::Make(sphere, Place({10, 0, 0}, Turn(90, {0, 0, 1}), {1, -3, 2}));
    EXPECT_FLOAT_EQ(s.Radius(), 1.5f) << "the largest scale factor, sign ignored";
    // The centre is scaled and turned with the object: local +y becomes world -x, times a scale of -3.
    EXPECT_NEAR(glm::length(s.Center() - glm::vec3(13, 0, 0)), 0.0f, 1e-5f);

    WorldShape::Params box;
    box.shape = ColliderShape::Box;
    box.size = {1, 2, 3};
    // Half of {1, 2, 3} is {0.5, 1, 1.5}; times the scale without its sign that is {1, 0.5, 1.5}.
    // These numbers are exact in binary, so plain equality works.
    WorldShape b = WorldShape::Make(box, Place({0, 0, 0}, glm::quat(1, 0, 0, 0), {2, 0.5f, -1}));
    EXPECT_EQ(b.HalfExtents(), glm::vec3(1, 0.5f, 1.5f));

    WorldShape::Params capsule;
    capsule.shape = ColliderShape::Capsule;
    capsule.radius = 0.5f;
    capsule.height = 2.0f;
    capsule.direction = 2;
    // Along z the height becomes 2 * 2 = 4. Across it the factors are 3 and 1, so the radius is
    // 0.5 * 3 = 1.5, and half the segment is 4 / 2 - 1.5 = 0.5.
    WorldShape c = WorldShape::Make(capsule, Place({0, 0, 0}, glm::quat(1, 0, 0, 0), {3, 1, 2}));
    EXPECT_FLOAT_EQ(c.Radius(), 1.5f) << "the larger of the two other axes";
    EXPECT_FLOAT_EQ(c.HalfSegment(), 0.5f) << "length 4, minus the two caps";
    EXPECT_EQ(c.Axis(), 2);

    capsule.height = 0.2f; // shorter than its diameter: a sphere
    capsule.direction = 7; // out of range: along y
    WorldShape round = WorldShape::Make(capsule, Place({0, 0, 0}));
    // Half the height minus the radius is 0.1 - 0.5 = -0.4 here; the segment must stop at zero and
    // not turn inside out.
    EXPECT_FLOAT_EQ(round.HalfSegment(), 0.0f);
    EXPECT_EQ(round.Axis(), 1);
}

TEST(WorldShapeTest, PlacementComposesTheParentChain)
{
    // Checked against Transform's own world position through a parent that is turned and scaled.
    WorldShape::Placement parent = Place({1, 2, 3}, Turn(90, {0, 1, 0}), {2, 2, 2});
    WorldShape::Params p;
    p.shape = ColliderShape::Sphere;
    p.center = {0, 0, 1};
    WorldShape s = WorldShape::Make(p, parent);
    // Local forward turned 90 degrees about y points along world +x, twice as long.
    EXPECT_NEAR(glm::length(s.Center() - glm::vec3(3, 2, 3)), 0.0f, 1e-5f);
}

// One pair with its expected answer. The test asks in both orders, so a pair needs only one entry.
struct OverlapCase {
    const char* name = nullptr;
    WorldShape a;
    WorldShape b;
    bool overlapping = false;
};

// The physics moves a shape whose object only moved instead of making it again: that must be the same shape,
// bit for bit, or a trigger could start or stop one step apart from a rebuilt one.
TEST(WorldShapeTest, MovingOnlyTheOriginGivesWhatMakeGives)
{
    std::mt19937 draw(7);
    std::uniform_real_distribution<float> coordinate(-150.0f, 150.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> positive(0.3f, 3.0f);
    for (ColliderShape kind : {ColliderShape::Box, ColliderShape::Sphere, ColliderShape::Capsule}) {
        for (int trial = 0; trial < 50; ++trial) {
            SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(kind) << " trial " << trial);
            WorldShape::Params params;
            params.shape = kind;
            // One draw per statement fixes the order in which the generator is read. Inside the
            // parentheses of the quaternion's or the scale's constructor the order would be up to
            // the compiler.
            float cx = unit(draw);
            float cy = unit(draw);
            float cz = unit(draw);
            params.center = {cx, cy, cz};
            float sx = positive(draw);
            float sy = positive(draw);
            float sz = positive(draw);
            params.size = {sx, sy, sz};
            params.radius = positive(draw);
            // Heights run from 0.9 to 9 against radii from 0.3 to 3, so the trials can include
            // long capsules as well as ones too short to have a segment.
            params.height = positive(draw) * 3.0f;
            params.direction = trial % 3;
            float qw = unit(draw);
            float qx = unit(draw);
            float qy = unit(draw);
            float qz = unit(draw);
            // Converting a quaternion to a matrix as Place does gives a pure rotation only for
            // unit length.
            glm::quat rotation = glm::normalize(glm::quat(qw, qx, qy, qz));
            float kx = positive(draw);
            float ky = positive(draw);
            float kz = positive(draw);
            glm::vec3 scale(kx, ky, kz);
            float ax = coordinate(draw);
            float az = coordinate(draw);
            float bx = coordinate(draw);
            float bz = coordinate(draw);
            WorldShape moved = WorldShape::Make(params, Place({ax, 1.0f, az}, rotation, scale));
            // The argument is the object's new origin, not the shape's new centre. The random
            // params.center keeps the two apart, so mixing them up would show in the comparisons
            // below.
            moved.MoveTo({bx, 0.5f, bz});
            WorldShape made = WorldShape::Make(params, Place({bx, 0.5f, bz}, rotation, scale));
            glm::vec3 movedMin;
            glm::vec3 movedMax;
            glm::vec3 madeMin;
            glm::vec3 madeMax;
            moved.Bounds(movedMin, movedMax);
            made.Bounds(madeMin, madeMax);
            // No tolerance here. Near 150 neighbouring floats lie about 0.000015 apart, so adding
            // the difference of the two origins to a finished centre could round differently from
            // computing the centre anew.
            EXPECT_EQ(moved.Center(), made.Center());
            EXPECT_EQ(movedMin, madeMin);
            EXPECT_EQ(movedMax, madeMax);
            EXPECT_TRUE(moved.SameSize(made));
            // For a sphere the probe reaches 0.1 below the surface. For the other kinds the answer
            // depends on the drawn shape, so only agreement between the two is required.
            WorldShape probe = Sphere(made.Center() + glm::vec3(made.Radius() + 0.5f, 0.0f, 0.0f), 0.6f);
            EXPECT_EQ(moved.Overlaps(probe), made.Overlaps(probe));
        }
    }
}

TEST(WorldShapeTest, OverlapsAreDecidedExactly)
{
    // A unit cube turned 45 degrees reaches r2 / 2, about 0.707, along the axis its edge points
    // to. Against a box whose face is at 1, contact is therefore at 1.707, and the cases sit 0.01
    // to either side.
    const float r2 = std::sqrt(2.0f);
    // Exact contact counts as overlapping. Most near misses are tight: the corner (1, 1, 1) is
    // 0.866 from (1.5, 1.5, 1.5), between the radii 0.86 and 0.87. The capsule crossing a box edge
    // passes it 0.707 away sideways and 0.2 above, which makes 0.735, between 0.73 and 0.74; its
    // height changes along with the radius so that the segment stays the same.
    const OverlapCase cases[] = {
        {"spheres touching", Sphere({0, 0, 0}, 1), Sphere({2, 0, 0}, 1), true},
        {"spheres apart", Sphere({0, 0, 0}, 1), Sphere({2.001f, 0, 0}, 1), false},
        {"sphere on a capsule's side", Sphere({1.4f, 0.3f, 0}, 1), Capsule({0, 0, 0}, 0.5f, 3), true},
        {"sphere past a capsule's cap", Sphere({0, 2.01f, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 3), false},
        {"sphere inside a capsule", Sphere({0, 0.5f, 0}, 0.1f), Capsule({0, 0, 0}, 0.5f, 3), true},
        {"capsules crossed", Capsule({0, 0, 0}, 0.3f, 4, 0), Capsule({0, 0, 0.59f}, 0.3f, 4, 1), true},
        {"capsules crossed apart", Capsule({0, 0, 0}, 0.3f, 4, 0), Capsule({0, 0, 0.61f}, 0.3f, 4, 1), false},
        {"capsules side by side", Capsule({0, 0, 0}, 0.5f, 2), Capsule({0.99f, 0.5f, 0}, 0.5f, 2), true},
        {"capsules offset past their caps", Capsule({0, 0, 0}, 0.5f, 2), Capsule({0.99f, 1.5f, 0}, 0.5f, 2), false},
        {"capsules end to end", Capsule({0, 0, 0}, 0.5f, 2), Capsule({0, 2.01f, 0}, 0.5f, 2), false},
        {"sphere by a box's corner", Sphere({1.5f, 1.5f, 1.5f}, 0.87f), Box({0, 0, 0}, {2, 2, 2}), true},
        {"sphere off a box's corner", Sphere({1.5f, 1.5f, 1.5f}, 0.86f), Box({0, 0, 0}, {2, 2, 2}), false},
        {"sphere in a turned box", Sphere({1.3f, 0, 0}, 0.1f), Box({0, 0, 0}, {2, 2, 2}, Turn(45, {0, 0, 1})), true},
        {"sphere by a turned box", Sphere({1.6f, 0, 0}, 0.1f), Box({0, 0, 0}, {2, 2, 2}, Turn(45, {0, 0, 1})), false},
        // A capsule lying across a box's vertical edge: the nearest point of its segment lies inside the
        // segment, where the distance is smallest between two face crossings.
        {"capsule past a box edge, inside reach",
         Capsule({1.5f, 1.2f, 1.5f}, 0.74f, 3 * r2 + 1.48f, 0, Turn(45, {0, 1, 0})), Box({0, 0, 0}, {2, 2, 2}), true},
        {"capsule past a box edge, out of reach",
         Capsule({1.5f, 1.2f, 1.5f}, 0.73f, 3 * r2 + 1.46f, 0, Turn(45, {0, 1, 0})), Box({0, 0, 0}, {2, 2, 2}), false},
        {"capsule through a box", Capsule({0, 0, 0}, 0.1f, 10, 2), Box({0, 0, 0}, {1, 1, 1}), true},
        {"capsule end on a box face", Capsule({0, 2, 0}, 0.5f, 2), Box({0, 0, 0}, {2, 2, 2}), true},
        {"boxes face to face", Box({0, 0, 0}, {2, 2, 2}), Box({2, 0.5f, 0}, {2, 2, 2}), true},
        {"boxes apart", Box({0, 0, 0}, {2, 2, 2}), Box({2.01f, 0, 0}, {2, 2, 2}), false},
        {"turned box corner first, touching", Box({0, 0, 0}, {2, 2, 2}),
         Box({1.0f + r2 / 2 - 0.01f, 0, 0}, {1, 1, 1}, Turn(45, {0, 1, 0})), true},
        {"turned box corner first, apart", Box({0, 0, 0}, {2, 2, 2}),
         Box({1.0f + r2 / 2 + 0.01f, 0, 0}, {1, 1, 1}, Turn(45, {0, 1, 0})), false},
        // Edge against edge: two cubes turned about crossing axes, apart along the diagonal they share.
        // Only the cross product of the two edge directions separates them.
        {"edges crossed, apart", Box({0, 0, 0}, {1, 1, 1}, Turn(45, {0, 0, 1})),
         Box({0, r2 / 2 + r2 / 2 + 0.01f, 0}, {1, 1, 1}, Turn(45, {1, 0, 0})), false},
        {"edges crossed, touching", Box({0, 0, 0}, {1, 1, 1}, Turn(45, {0, 0, 1})),
         Box({0, r2 / 2 + r2 / 2 - 0.01f, 0}, {1, 1, 1}, Turn(45, {1, 0, 0})), true},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlapping);
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlapping) << "either order";
    }
}

// The nearest point of a shape to p, written here from the shape's own numbers.
glm::vec3 NearestOn(const WorldShape& s, const glm::vec3& p)
{
    switch (s.Kind()) {
    case ColliderShape::Box: {
        glm::mat3 axes = glm::mat3_cast(s.Rotation());
        // The transpose of a rotation is its inverse, so this takes p into the box's own frame,
        // where the nearest point is found one coordinate at a time. With half extents of 1, a
        // local (3, 0.5, 0) becomes (1, 0.5, 0), and a point inside stays put.
        glm::vec3 local = glm::transpose(axes) * (p - s.Center());
        return s.Center() + axes * glm::clamp(local, -s.HalfExtents(), s.HalfExtents());
    }
    case ColliderShape::Sphere:
    case ColliderShape::Capsule: {
        glm::vec3 q = s.Center();
        if (s.Kind() == ColliderShape::Capsule) {
            glm::vec3 axis = glm::mat3_cast(s.Rotation())[s.Axis()];
            // Drops p onto the capsule's axis and stops at the segment's ends. From there the
            // capsule is handled as a sphere around q.
            q += axis * glm::clamp(glm::dot(p - s.Center(), axis), -s.HalfSegment(), s.HalfSegment());
        }
        float d = glm::length(p - q);
        // A point inside is its own nearest point. That branch also catches p == q, which would
        // otherwise divide by zero.
        return d <= s.Radius() ? p : q + (p - q) * (s.Radius() / d);
    }
    }
    // Reached only for a kind that the switch does not list.
    return p;
}

// Alternating projections between two convex sets close in on their distance from above, and reach zero
// when they meet: an oracle that shares nothing with the closed-form tests.
float ProjectedDistance(const WorldShape& a, const WorldShape& b)
{
    // After each round p is a point of a, so the length returned joins real points of both shapes
    // and, rounding aside, can't be less than the true gap. It may still be too large where the
    // steps close in slowly, hence the many rounds.
    glm::vec3 p = a.Center();
    for (int i = 0; i < 3000; ++i) {
        p = NearestOn(a, NearestOn(b, p));
    }
    return glm::length(p - NearestOn(b, p));
}

TEST(WorldShapeTest, OverlapsAgreeWithAnIndependentOracleAtTheMomentOfContact)
{
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Drawn into named locals, z first, so that every compiler builds the same trials (the order of a call's
    // arguments is unspecified).
    auto direction = [&]() {
        float z = unit(rng) - 0.5f;
        float y = unit(rng) - 0.5f;
        float x = unit(rng) - 0.5f;
        // The small offset keeps three draws of exactly 0.5 from giving a zero vector, which
        // normalises to NaN.
        return glm::normalize(glm::vec3(x, y, z) + 1e-3f);
    };
    auto randomDims = [&]() {
        float z = unit(rng);
        float y = 0.3f + unit(rng);
        float x = 0.3f + unit(rng);
        return glm::vec3(x, y, z);
    };
    auto randomTurn = [&]() {
        glm::vec3 axis = direction();
        float angle = unit(rng) * glm::two_pi<float>();
        return glm::angleAxis(angle, axis);
    };
    // One dims vector describes a shape of whichever kind: z is a box's half depth and also picks
    // a capsule's axis, so 0.47 gives 4 % 3 = 1. grow moves the surface outward by that amount, or
    // inward if negative. Size and height are full lengths and take it twice, the radius once, so
    // a capsule's segment keeps its length.
    auto make = [](int kind, const glm::vec3& at, const glm::quat& turn, const glm::vec3& dims, float grow) {
        WorldShape::Params p;
        p.shape = static_cast<ColliderShape>(kind);
        p.size = dims * 2.0f + 2.0f * grow;
        p.radius = dims.x * 0.6f + grow;
        p.height = dims.y * 3.0f + 2.0f * grow;
        p.direction = static_cast<int>(dims.z * 10.0f) % 3;
        return WorldShape::Make(p, Place(at, turn));
    };
    // Both shapes are grown or shrunk by this much, so the gap between them changes by at least
    // twice as much.
    constexpr float kBand = 2e-3f;
    for (int trial = 0; trial < 400; ++trial) {
        // The two kinds step through the nine ordered pairs in nine trials, so each pair comes up
        // at least 44 times.
        int kindA = trial % 3;
        int kindB = (trial / 3) % 3;
        glm::vec3 dimsA = randomDims();
        glm::vec3 dimsB = randomDims();
        glm::quat turnA = randomTurn();
        glm::quat turnB = randomTurn();
        glm::vec3 away = direction();
        // Slide b in along `away` to where the closed-form test says the two first touch, then a little either
        // way: the close calls are where mistakes live.
        float lo = 0.0f;
        // Far enough to be apart: with these dimensions no shape reaches more than about 2.1 from
        // its centre. At distance 0 the centres coincide and the shapes overlap.
        float hi = 10.0f;
        WorldShape a = make(kindA, {0, 0, 0}, turnA, dimsA, 0.0f);
        // Convex shapes sliding apart along a line part once and don't meet again, so halving the
        // range finds the one point of change. The conditional picks which end moves: lo stays
        // overlapping, hi stays apart.
        for (int i = 0; i < 40; ++i) {
            float mid = 0.5f * (lo + hi);
            (a.Overlaps(make(kindB, away * mid, turnB, dimsB, 0.0f)) ? lo : hi) = mid;
        }
        // Lands at most 0.05 before or after the contact just found.
        float at = lo + (unit(rng) - 0.5f) * 0.1f;
        WorldShape b = make(kindB, away * at, turnB, dimsB, 0.0f);
        float oracle = ProjectedDistance(a, b);
        SCOPED_TRACE(testing::Message() << "trial " << trial << ", kinds " << kindA << " and " << kindB
                                        << ", oracle distance " << oracle);
        // Grown by the band they must meet if the oracle finds them closer than that, and shrunk by it they
        // must be apart if the oracle finds them apart at all.
        bool grown = make(kindA, {0, 0, 0}, turnA, dimsA, kBand).Overlaps(make(kindB, away * at, turnB, dimsB, kBand));
        bool shrunk =
            make(kindA, {0, 0, 0}, turnA, dimsA, -kBand).Overlaps(make(kindB, away * at, turnB, dimsB, -kBand));
        if (oracle < kBand) {
            EXPECT_TRUE(grown);
        }
        // Not compared with zero, because the projections may still be creeping towards contact
        // when they stop. A distance between this and kBand, such as 0.001, puts both claims to
        // the test.
        if (oracle > 1e-4f) {
            EXPECT_FALSE(shrunk);
        }
    }
}

// Directions are unit vectors, so distance is in world units. Distance and normal are read only
// for a hit; misses leave them at zero.
struct RayCase {
    const char* name;
    WorldShape shape;
    glm::vec3 origin;
    glm::vec3 direction;
    float length;
    bool hit;
    float distance;
    glm::vec3 normal;
};

TEST(WorldShapeTest, RaysEnterShapesAtTheNearestPointAndMissFromInside)
{
    // In the turned box case the nearest edge is at z = 5 - sqrt(2), and the ray passes 0.2 beside
    // it. The face slopes at 45 degrees, so the hit comes 0.2 later, with a normal halfway between
    // +x and -z. The ray from inside the capsule starts at y = 1.2, in the cap beyond the
    // segment's end at 1.
    const RayCase cases[] = {
        {"sphere ahead", Sphere({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, 10, true, 4, {0, 0, -1}},
        {"sphere too far", Sphere({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, 3.9f, false, 0, {}},
        {"sphere behind", Sphere({0, 0, -5}, 1), {0, 0, 0}, {0, 0, 1}, 10, false, 0, {}},
        {"from inside a sphere", Sphere({0, 0, 0}, 1), {0, 0, 0}, {0, 0, 1}, 10, false, 0, {}},
        {"turned box",
         Box({0, 0, 5}, {2, 2, 2}, Turn(45, {0, 1, 0})),
         {0.2f, 0, 0},
         {0, 0, 1},
         10,
         true,
         5.2f - std::sqrt(2.0f),
         glm::normalize(glm::vec3(1, 0, -1))},
        {"box face", Box({5, 0, 0}, {2, 4, 4}), {0, 1, 1}, {1, 0, 0}, 10, true, 4, {-1, 0, 0}},
        {"box passed by", Box({5, 0, 0}, {2, 2, 2}), {0, 1.01f, 0}, {1, 0, 0}, 10, false, 0, {}},
        {"from inside a box", Box({0, 0, 0}, {2, 2, 2}), {0.5f, 0, 0}, {1, 0, 0}, 10, false, 0, {}},
        {"capsule side", Capsule({0, 0, 5}, 0.5f, 3), {0, 0.9f, 0}, {0, 0, 1}, 10, true, 4.5f, {0, 0, -1}},
        {"capsule cap", Capsule({0, 0, 0}, 0.5f, 3), {0, 10, 0}, {0, -1, 0}, 20, true, 8.5f, {0, 1, 0}},
        {"capsule passed by", Capsule({0, 0, 5}, 0.5f, 3), {0.51f, 0, 0}, {0, 0, 1}, 10, false, 0, {}},
        {"from inside a capsule", Capsule({0, 0, 0}, 0.5f, 3), {0, 1.2f, 0}, {0, -1, 0}, 10, false, 0, {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects a negative distance or a zero normal on a hit, so a Raycast that
        // returned true without filling them in would fail.
        float distance = -1.0f;
        glm::vec3 normal{0.0f};
        ASSERT_EQ(c.shape.Raycast(c.origin, c.direction, c.length, distance, normal), c.hit);
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f);
            EXPECT_NEAR(glm::length(normal - c.normal), 0.0f, 1e-4f);
        }
    }
}

TEST(WorldShapeTest, ANumberThatIsNotFiniteMakesTheShapeUnusable)
{
    EXPECT_TRUE(Sphere({0, 0, 0}, 1).IsFinite());
    // The bad number comes in once through the placement and once through the parameters, as a NaN
    // and as an infinity.
    EXPECT_FALSE(Sphere({0, std::nanf(""), 0}, 1).IsFinite());
    EXPECT_FALSE(Box({0, 0, 0}, {1, INFINITY, 1}).IsFinite());
}

} // namespace
} // namespace dz
