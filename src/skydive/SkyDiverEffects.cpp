/*
 * Switches the dive's two visible extras on and off and grows the parachute model from nothing to
 * its authored size. Objects are looked up at each use, and a missing one is skipped.
 */
#include "skydive/SkyDiverEffects.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/math/Rotation.hpp"
#include "skydive/SkyDiver.hpp"

namespace dz {

void SkyDiverEffects::FlayerEffect(bool isEffect)
{
    if (GameObject* effect = diver_.flayerEffect.Get()) {
        effect->SetActive(isEffect);
    }
}

Sequence SkyDiverEffects::ScaleParachute()
{
    diver_.startScale = 0.0f;
    GameObject* parachute = diver_.parachuteTransform.Get();
    if (parachute == nullptr) {
        co_return;
    }
    parachute->SetActive(true);
    // Read before the scale is zeroed below, since this is the size to grow back to.
    diver_.endScale = parachute->transform().LocalScale().x;
    parachute->transform().SetLocalScale(glm::vec3(0.0f));
    for (;;) {
        diver_.tempTime += diver_.Time().DeltaTime();
        // With startScale 0, an endScale of 2 and tempTime at 0.25, s is 1; from 0.5 on it equals
        // endScale exactly, which the exact comparison below relies on.
        float s = diver_.startScale + (diver_.endScale - diver_.startScale) * Clamp01(diver_.tempTime * 2.0f);
        if (GameObject* p = diver_.parachuteTransform.Get()) {
            p->transform().SetLocalScale(glm::vec3(s));
        }
        co_await NextFrame();
        GameObject* p = diver_.parachuteTransform.Get();
        if (p == nullptr || p->transform().LocalScale().x == diver_.endScale) {
            co_return;
        }
    }
}

void SkyDiverEffects::ShowParachute(bool isShown)
{
    if (GameObject* parachute = diver_.parachuteTransform.Get()) {
        parachute->SetActive(isShown);
    }
}

} // namespace dz
