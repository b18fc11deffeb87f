/*
 * The accessors follow the hit's collider pointer at each call, so they give nullptr after a miss
 * and are good only as long as that pointer is.
 */
#include "platform/physics/RaycastHit.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"

namespace dz {

GameObject* RaycastHit::gameObject() const
{
    return collider != nullptr ? &collider->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const
{
    return collider != nullptr ? &collider->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const
{
    return collider != nullptr ? collider->AttachedRigidbody() : nullptr;
}

} // namespace dz
