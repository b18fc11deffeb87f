/*
 * Names the capsule kind, so code holding a plain Collider knows which sizes to read.
 */
#include "platform/physics/CapsuleCollider.hpp"

namespace dz {

ColliderShape CapsuleCollider::Shape() const
{
    return ColliderShape::Capsule;
}

} // namespace dz
