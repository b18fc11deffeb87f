/*
 * Identifies this collider as a sphere through the base class interface.
 */
#include "platform/physics/SphereCollider.hpp"

namespace dz {

ColliderShape SphereCollider::Shape() const
{
    return ColliderShape::Sphere;
}

} // namespace dz
