/*
 * Reaches a component's services through its object and its World, and passes enable changes and
 * sequence work on to them. Both pointers are still null while the constructor runs, so calls that
 * follow them must wait until AddComponent has attached the component.
 */
#include "platform/core/Component.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace dz {

Transform& Component::transform() const
{
    return gameObject_->transform();
}

bool Component::IsActiveAndEnabled() const
{
    return enabled_ && !destroyed_ && gameObject_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled)
{
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // Storing the flag is enough here: WakePending and ActivationChanged read it later, before
    // they call Enable.
    if (destroyed_ || pendingWake_ || !gameObject_->ActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        world_->Enable(*this);
    } else {
        world_->Disable(*this);
    }
}

GameClock& Component::Time() const
{
    return world_->Clock();
}
Log& Component::GetLog() const
{
    return world_->GetLog();
}
Random& Component::Rand() const
{
    return world_->Rand();
}
Random& Component::CosmeticRand() const
{
    return world_->CosmeticRand();
}
PreferenceStore& Component::Prefs() const
{
    return world_->Prefs();
}
std::string Component::SequenceOwnerName(const void* self)
{
    return static_cast<const Component*>(self)->gameObject_->Name();
}

Scheduler& Component::Sched() const
{
    return world_->GetScheduler();
}

void Component::StopAllSequences()
{
    Sched().StopAll(sequences_);
}
void Component::CancelInvoke()
{
    Sched().CancelInvokes(sequences_);
}
bool Component::IsInvoking() const
{
    return Sched().IsInvoking(sequences_);
}

bool Component::CanStartSequence()
{
    if (destroyed_) {
        return false;
    }
    // Only the object's active state counts, not enabled_, so a disabled component on an active
    // object can still start a sequence.
    if (!gameObject_->ActiveInHierarchy()) {
        GetLog().Warning("Sequence not started: " + gameObject_->Name() + " is inactive");
        return false;
    }
    return true;
}

} // namespace dz
