/*
 * Runs an objective from the player's entry to its completion. Entry and exit offer and withdraw a
 * button held by the match manager, and that button calls Action. Action opens the briefing and
 * schedules Over, which closes it, reports the task to the HUD and schedules the marker's removal.
 * A last objective reaches Over straight from the entry.
 */
#include "match/ObjectiveTrigger.hpp"

#include "hud/UIController.hpp"
#include "match/StatusBar.hpp"
#include "match/myGameManager.hpp"
#include "platform/core/World.hpp"
#include "platform/kit/MapMarker.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "shared/names/Levels.hpp"

namespace dz {

namespace {

UIController* Views(World& world)
{
    myGameManager* manager = myGameManager::Instance(world).Get();
    return manager != nullptr ? manager->uIController.Get() : nullptr;
}

} // namespace

void ObjectiveTrigger::OfferButton(bool enable)
{
    myGameManager* manager = myGameManager::Instance(GetWorld()).Get();
    if (manager == nullptr) {
        return;
    }
    // The manager receives this action and may run it later, so it holds a Ref instead of a raw
    // pointer; once the trigger is gone the press does nothing.
    Ref<ObjectiveTrigger> self(this);
    auto action = [self] {
        if (ObjectiveTrigger* trigger = self.Get()) {
            trigger->Action();
        }
    };
    manager->ObjectiveButtonAction(enable, action, gameObject().Id());
}

void ObjectiveTrigger::OnTriggerEnter(Collider& other)
{
    if (!other.gameObject().CompareTag(names::levels::kPlayerTag)) {
        return;
    }
    OfferButton(true);
    if (lastObjective) {
        Over();
    }
}

void ObjectiveTrigger::OnTriggerExit(Collider& other)
{
    if (other.gameObject().CompareTag(names::levels::kPlayerTag)) {
        OfferButton(false);
    }
}

void ObjectiveTrigger::Action()
{
    if (UIController* ui = Views(GetWorld())) {
        ui->openObjective();
    }
    OfferButton(false);
    if (GameObject* o = objective.Get()) {
        o->SetActive(true);
    }
    // With the volume off, walking through the spot again does not offer a briefing that has
    // already been opened.
    if (auto* volume = GetComponent<BoxCollider>()) {
        volume->SetEnabled(false);
    }
    // The briefing is shown over a running match.
    GetWorld().SetTimeScale(1.0f);
    Invoke(&ObjectiveTrigger::Over, 5.0f);
}

void ObjectiveTrigger::Over()
{
    if (GameObject* o = objective.Get()) {
        o->SetActive(false);
    }
    if (UIController* ui = Views(GetWorld())) {
        ui->closeObjective();
    }
    // A last objective can get here twice, on entry and again 5 s after its button is pressed. The
    // flag keeps the second pass from raising the HUD's task count, while the views are still
    // closed and the time scale is still set.
    if (!once) {
        if (StatusBar* hud = StatusBar::instance(GetWorld()).Get()) {
            hud->GameEvent(EventNamee::TaskCompleted);
        }
        once = true;
    }
    GetWorld().SetTimeScale(1.0f);
    Invoke(&ObjectiveTrigger::RemoveMarker, 1.0f);
}

void ObjectiveTrigger::RemoveMarker()
{
    if (auto* marker = GetComponent<MapMarker>()) {
        GetWorld().Destroy(*marker);
    }
}

} // namespace dz
