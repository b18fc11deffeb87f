/*
 * Names the box kind, so code holding a plain Collider knows which sizes to read.
 */
#include "platform/physics/BoxCollider.hpp"

namespace dz {

ColliderShape BoxCollider::Shape() const
{
    return ColliderShape::Box;
}

} // namespace dz
