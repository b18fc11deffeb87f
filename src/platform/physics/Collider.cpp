/*
 * Ties a collider's life to the World's Physics service: enabling creates the service's record of
 * it, disabling drops that record, and destruction also hands out the trigger events that concern
 * it.
 */
#include "platform/physics/Collider.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace dz {

Rigidbody* Collider::AttachedRigidbody() const
{
    // Climbs from the collider's own object, so the nearest enabled Rigidbody wins over one
    // further up.
    for (const GameObject* at = &gameObject(); at != nullptr; at = at->Parent()) {
        for (const auto& component : at->Components()) {
            auto* rigidbody = dynamic_cast<Rigidbody*>(component.get());
            if (rigidbody != nullptr && rigidbody->IsActiveAndEnabled()) {
                return rigidbody;
            }
        }
    }
    return nullptr;
}

void Collider::OnEnable()
{
    Physics::Of(GetWorld()).Attach(*this);
}

void Collider::OnDisable()
{
    // Looks the service up without creating it; with no service there is no record to drop.
    if (Physics* physics = GetWorld().GetService<Physics>()) {
        physics->Detach(*this);
    }
}

void Collider::OnDestroy()
{
    if (Physics* physics = GetWorld().GetService<Physics>()) {
        physics->ColliderDestroyed(*this);
    }
}

} // namespace dz
