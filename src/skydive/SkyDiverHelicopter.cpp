#include "skydive/SkyDiverHelicopter.hpp"

#include "match/myGameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "skydive/SkyDiver.hpp"

#include "platform/math/Rotation.hpp"
#include <algorithm>

#include <glm/geometric.hpp>

namespace dz {

void SkyDiverHelicopter::Awake()
{
    if (SkyDiver* diver = SkyDiver::Instance(GetWorld())) {
        diver->heliController = this;
    }
}

void SkyDiverHelicopter::Fly()
{
    StartSequence(&SkyDiverHelicopter::Controller);
}

void SkyDiverHelicopter::WingsRotation(bool isTrue)
{
    isWingsRotate = isTrue;
    StartSequence(&SkyDiverHelicopter::Rotation);
    // The rotor's sound, where the helicopter has one, runs with the rotor; switching the object off at
    // touch-down silences it too.
    if (AudioSource* rotor = GetComponent<AudioSource>()) {
        if (!isTrue) {
            rotor->Stop();
        } else if (!rotor->IsPlaying()) {
            rotor->Play();
        }
    }
}

void SkyDiverHelicopter::WingsRotation()
{
    float dt = Time().DeltaTime();
    for (const Wings& wing : wings) {
        if (GameObject* part = wing.wingTransform.Get()) {
            part->transform().Rotate(wing.rotation * dt);
        }
    }
}

Sequence SkyDiverHelicopter::Rotation()
{
    // Switching the rotor off still lets one last step run.
    do {
        co_await NextFrame();
        WingsRotation();
    } while (isWingsRotate);
}

void SkyDiverHelicopter::OpenDoor(bool open)
{
    isDone = false;
    isOpen = open;
    if (isDoorAnimator) {
        if (Animator* animator = doorAnimator.Get()) {
            animator->SetBool("IsOpen", open);
        }
        return;
    }
    tempDoorSpeed = 0.0f;
    StartSequence(&SkyDiverHelicopter::AutomaticDoorSystem);
}

Sequence SkyDiverHelicopter::AutomaticDoorSystem()
{
    do {
        bool allAtEnd = true;
        for (const Door& door : doors) {
            GameObject* leaf = door.doorTransform.Get();
            if (leaf == nullptr) {
                continue;
            }
            // One progress value for all doors, advanced once per door: more doors open faster.
            tempDoorSpeed += Time().DeltaTime() * speed;
            float f = Clamp01(tempDoorSpeed / 20.0f);
            const glm::vec3& from = isOpen ? door.closeAngle : door.openAngle;
            const glm::vec3& to = isOpen ? door.openAngle : door.closeAngle;
            leaf->transform().SetLocalEulerAngles(from + (to - from) * f);
            allAtEnd = allAtEnd && leaf->transform().LocalEulerAngles() == to;
        }
        // Done once every door stands at its end: the progress reaches the end at the last door first, and
        // stopping then would leave the doors before it one step short.
        isDone = allAtEnd;
        co_await NextFrame();
    } while (!isDone);
}

bool SkyDiverHelicopter::Approach(const glm::vec3& goal)
{
    Transform& self = transform();
    glm::vec3 p = self.Position();
    // The fixed step, not the frame time: the flight covers speed x fixed step per frame at any frame rate.
    float t = Clamp01(Time().FixedDeltaTime() / glm::distance(p, goal) * speed);
    // Within one step, land on the goal itself: p + (goal - p) need not come out as goal in floating point,
    // and the exact arrival test below would then never pass.
    glm::vec3 next = t >= 1.0f ? goal : p + (goal - p) * t;
    self.SetPosition(next);
    return next == goal;
}

Sequence SkyDiverHelicopter::Controller()
{
    for (;;) {
        switch (currentState) {
        case States::Idle: {
            glm::vec3 p = transform().Position();
            float targetY = p.y;
            if (GameObject* target = targetPostion.Get()) {
                targetY = target->transform().Position().y;
            } else {
                GetLog().Warning("SkyDiverHelicopter: no target set; the flight ends where it starts");
            }
            upPosition = glm::vec3(p.x, p.y + (targetY - p.y) * 0.5f, p.z);
            co_await WaitSeconds(2.5f);
            currentState = States::Fly;
            break;
        }
        case States::Fly:
            if (SkyDiver* diver = SkyDiver::Instance(GetWorld())) {
                diver->ObjectLookAt(&transform());
            }
            if (Approach(upPosition)) {
                currentState = States::Target;
                if (GameObject* target = targetPostion.Get()) {
                    glm::vec3 toward = target->transform().Position() - transform().Position();
                    if (glm::length(toward) > 0.0f) {
                        lookRotation = LookRotation(toward);
                    }
                }
            }
            break;
        case States::Target: {
            if (SkyDiver* diver = SkyDiver::Instance(GetWorld())) {
                diver->ObjectLookAt(&transform());
            }
            GameObject* target = targetPostion.Get();
            bool arrived = target == nullptr || Approach(target->transform().Position());
            transform().SetLocalRotation(Nlerp(transform().LocalRotation(), lookRotation, Time().FixedDeltaTime()));
            if (!arrived) {
                break;
            }
            if (myGameManager* manager = myGameManager::Instance(GetWorld()).Get()) {
                manager->SetFader(1.0f, 0.2f);
            }
            co_await WaitSeconds(0.7f);
            // Looked up again after the wait: the manager may have gone meanwhile.
            if (myGameManager* manager = myGameManager::Instance(GetWorld()).Get()) {
                if (GameObject* drop = manager->GetRandomHeliPos()) {
                    transform().SetPosition(drop->transform().Position());
                    transform().SetLocalRotation(drop->transform().LocalRotation());
                }
            }
            co_await WaitSeconds(0.5f);
            if (myGameManager* manager = myGameManager::Instance(GetWorld()).Get()) {
                manager->SetFader(0.0f, 0.2f);
            }
            if (SkyDiver* diver = SkyDiver::Instance(GetWorld())) {
                diver->ReadyForJump();
            }
            currentState = States::Jump;
            WingsRotation(false);
            break;
        }
        case States::Jump: break;
        }
        if (currentState == States::Jump) {
            co_return;
        }
        co_await NextFrame();
    }
}

} // namespace dz
