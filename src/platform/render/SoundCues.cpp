/*
 * Derives sounds from what changed since the previous call: rounds spent, ground covered, and a
 * helicopter coming or going. It is meant to run once per frame, as the counts, position and time
 * it stores are the next call's baseline.
 */
#include "platform/render/SoundCues.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/kit/Walker.hpp"
#include "platform/kit/Weapon.hpp"

#include <algorithm>
#include <cmath>

namespace dz {

void SoundCues::AfterFrame(World& world, float volume, const Play& play, const Loop& loop)
{
    std::vector<Weapon*> weapons;
    world.FindObjectsOfType(weapons);
    for (Weapon* weapon : weapons) {
        auto known = std::find_if(magazines_.begin(), magazines_.end(),
                                  [&](const Magazine& m) { return m.weapon.Get() == weapon; });
        if (known == magazines_.end()) {
            // A weapon seen for the first time only sets its baseline. The push may invalidate
            // known, so the loop moves on.
            magazines_.push_back({Ref<Weapon>(weapon), weapon->roundsLeft});
            continue;
        }
        // One sound per drop, however large: 30 to 27 plays once. A reload raises the count
        // silently.
        if (weapon->roundsLeft < known->rounds) {
            play(weapon->isGrenade ? "Explosion" : "Shot", volume);
        }
        known->rounds = weapon->roundsLeft;
    }
    std::erase_if(magazines_, [](const Magazine& m) { return !m.weapon; });

    double now = world.Clock().Time();
    Walker* walker = world.FindObjectOfType<Walker>();
    GameObject* body = walker != nullptr ? &walker->gameObject() : nullptr;
    // A new body has no earlier position to compare with, and unmoved time would divide by zero.
    if (body != nullptr && body == walker_.Get() && now > lastTime_) {
        glm::vec3 at = body->transform().Position();
        // Height is ignored, so falling makes no footsteps.
        float moved = std::hypot(at.x - lastX_, at.z - lastZ_);
        auto speed = static_cast<float>(moved / (now - lastTime_));
        if (speed >= kWalkSpeed && now >= nextStep_) {
            play("Footstep", volume);
            nextStep_ = now + kStepSeconds;
        }
    }
    walker_ = body;
    if (body != nullptr) {
        lastX_ = body->transform().Position().x;
        lastZ_ = body->transform().Position().z;
    }
    lastTime_ = now;

    GameObject* helicopter = world.Find("Helicopter");
    bool engine = helicopter != nullptr;
    // The loop callback is told only of changes, not every frame.
    if (engine != engine_) {
        engine_ = engine;
        loop("Helicopter", engine, volume);
    }
}

} // namespace dz
