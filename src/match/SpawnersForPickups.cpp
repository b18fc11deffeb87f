/*
 * Start sizes the used flags to the templates and launches a timed sequence, which draws one
 * template per point and ends early with a warning once all are used.
 */
#include "match/SpawnersForPickups.hpp"

#include "platform/core/World.hpp"

#include <algorithm>

namespace dz {

void SpawnersForPickups::Start()
{
    spawnCheck.assign(pickups.size(), 0);
    StartSequence(&SpawnersForPickups::Spawn, spawnTime);
}

const Prefab* SpawnersForPickups::GetRandomPickupObject()
{
    // Drawing until an unused index turns up would never end once all are used; check first.
    if (std::find(spawnCheck.begin(), spawnCheck.end(), 0) == spawnCheck.end()) {
        return nullptr;
    }
    // Redraws until it hits a free flag; with 1 of 10 templates left that takes 10 draws on
    // average.
    for (;;) {
        auto index = static_cast<std::size_t>(Rand().Range(0, static_cast<int>(pickups.size())));
        if (spawnCheck[index] == 0) {
            spawnCheck[index] = 1;
            return &pickups[index];
        }
    }
}

Sequence SpawnersForPickups::Spawn(float interval)
{
    co_await WaitSeconds(interval);
    for (std::size_t i = 0; i < spawnPoints.size(); ++i) {
        const Prefab* chosen = GetRandomPickupObject();
        if (chosen == nullptr) {
            GetLog().Warning("Pickup spawner " + gameObject().Name() + " has more spawn points than pickups");
            co_return;
        }
        GameObject& copy = GetWorld().Instantiate(*chosen);
        // A missing point still uses up its template, and the copy stays where it was created.
        if (GameObject* point = spawnPoints[i].Get()) {
            copy.transform().SetPosition(point->transform().Position());
        }
        co_await WaitSeconds(interval);
    }
}

} // namespace dz
