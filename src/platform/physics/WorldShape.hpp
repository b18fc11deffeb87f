#pragma once

#include "platform/physics/Collider.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace dz {

class GameObject;

// The world-space geometry of one collider at one moment: a box, a sphere or a capsule with the object's
// placement and scale applied. Trigger overlaps are decided on it in closed form, which is exact and far
// cheaper than generating contact points; ray casts against triggers use it too, and the Bullet shapes of
// solid colliders are sized from it. A value owned by the collider's record in the Physics service.
class WorldShape {
  public:
    // A collider's own numbers, copied so that a change made between two fixed steps can be noticed.
    struct Params {
        ColliderShape shape = ColliderShape::Box;
        glm::vec3 center{0.0f};
        glm::vec3 size{0.0f};
        float radius = 0.0f;
        float height = 0.0f;
        int direction = 1;

        // Bit for bit, so that a value that is not a number reads as unchanged until it is changed.
        bool Same(const Params& other) const;
        static Params Of(const Collider& collider);
    };

    // Placement and scale of an object in the world, composed from its parent chain.
    struct Placement {
        glm::mat3 basis{1.0f}; // rotation and scale together, columns are the scaled local axes
        glm::vec3 origin{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};

        static Placement Of(const GameObject& object);
    };

    WorldShape() = default;
    static WorldShape Make(const Params& params, const Placement& placement);
    // The same shape with its object's origin moved, turn and scale as they were: what Make would give for that
    // placement, bit for bit, without composing the axes again.
    void MoveTo(const glm::vec3& origin);

    ColliderShape Kind() const { return kind_; }
    const glm::vec3& Center() const { return center_; }
    const glm::quat& Rotation() const { return rotation_; }
    // Box: half its world size along each of its axes.
    const glm::vec3& HalfExtents() const { return half_; }
    // Sphere and capsule radius.
    float Radius() const { return radius_; }
    // Capsule: half the distance between the centres of its two end caps, and its axis in Rotation()'s frame.
    float HalfSegment() const { return halfSegment_; }
    int Axis() const { return axis_; }

    // Same kind and dimensions, wherever placed: a Bullet shape made for one serves the other.
    bool SameSize(const WorldShape& other) const;
    void Bounds(glm::vec3& min, glm::vec3& max) const;
    bool IsFinite() const;
    // The numbers MoveTo changes: the centre and a capsule's end caps.
    bool PlaceIsFinite() const;
    // Touching counts as overlapping.
    bool Overlaps(const WorldShape& other) const;
    // The nearest point where a ray (unit direction) enters this shape within maxDistance. A ray that starts
    // inside hits nothing, as with Bullet's solid shapes.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, float& distance,
                 glm::vec3& normal) const;

  private:
    // A capsule's end-cap centres from its centre, axis and half segment.
    void PlaceSegment();

    ColliderShape kind_ = ColliderShape::Sphere;
    glm::vec3 center_{0.0f};
    glm::vec3 offset_{0.0f}; // centre less the object's origin: the collider's centre turned and scaled
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::mat3 axes_{1.0f}; // Rotation() as a matrix
    glm::vec3 half_{0.0f};
    float radius_ = 0.0f;
    float halfSegment_ = 0.0f;
    int axis_ = 1;
    glm::vec3 segmentA_{0.0f};
    glm::vec3 segmentB_{0.0f};
};

} // namespace dz
