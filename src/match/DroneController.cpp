/*
 * Flies the drone by easing its position each frame toward a point that dropeedPrefab selects: the
 * target before the drop, spawnPosition after it. Drop flips that flag and slows the drone to a
 * near hover, and a delayed resetSpeed sets the return rate. OnEnable rearms all of this for the
 * next showing.
 */
#include "match/DroneController.hpp"

#include "platform/core/World.hpp"
#include "platform/math/Rotation.hpp"

#include <glm/geometric.hpp>

namespace dz {

void DroneController::Awake()
{
    // Saved here because Drop and resetSpeed overwrite speed, and OnEnable needs the original for
    // each new flight.
    flightSpeed_ = speed;
}

void DroneController::OnEnable()
{
    dropeedPrefab = false;
    speed = flightSpeed_;
    if (GameObject* box = lootbox.Get()) {
        box->SetActive(true);
    }
    spawnPosition = transform().Position();
}

void DroneController::Update()
{
    // Out to the target, then back to where the drone was shown. The target stays where the level put it, so
    // a drone shown again flies out to the same place.
    glm::vec3 q = spawnPosition;
    if (!dropeedPrefab) {
        GameObject* goal = target.Get();
        if (goal == nullptr) {
            return;
        }
        q = goal->transform().Position();
    }
    glm::vec3 p = transform().Position();
    // At speed 2 and a 0.02 s frame this covers 4% of the remaining way, so 100 units become 96.
    // The clamp stops a long frame from overshooting.
    p += (q - p) * Clamp01(Time().DeltaTime() * speed);
    transform().SetPosition(p);
    float d = glm::distance(p, q);
    // Easing never quite reaches its goal, so arrival is a distance check.
    if (d >= kArrivalDistance) {
        return;
    }
    if (!dropeedPrefab) {
        Drop();
    } else {
        gameObject().SetActive(false);
    }
}

void DroneController::Drop()
{
    speed = kHoverSpeed;
    glm::vec3 at = transform().Position();
    if (GameObject* box = lootbox.Get()) {
        // The loot appears where the hanging model was, so the swap is not noticeable.
        at = box->transform().Position();
        box->SetActive(false);
    }
    if (lootboxPrefabs.empty()) {
        GetLog().Warning("Drone " + gameObject().Name() + " has no loot-box templates; nothing dropped");
    } else {
        int index = Rand().Range(0, static_cast<int>(lootboxPrefabs.size()));
        GetWorld().Instantiate(lootboxPrefabs[static_cast<std::size_t>(index)], at, glm::quat(1, 0, 0, 0));
    }
    dropeedPrefab = true;
    Invoke(&DroneController::resetSpeed, kHoverSeconds);
}

void DroneController::resetSpeed()
{
    speed = kReturnSpeed;
}

} // namespace dz
