/*
 * Hangs everything on the enable and disable callbacks: the timer only switches the object off,
 * and OnDisable does the cleanup for either way out.
 */
#include "boot/DummyLoading.hpp"

#include "ads/AdsManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace dz {

void DummyLoading::TurnOff()
{
    gameObject().SetActive(false);
}

void DummyLoading::OnEnable()
{
    if (AdsManager* ads = AdsManager::Instance(GetWorld()).Get()) {
        ads->ShowLargeBanner(AdPosition::BottomLeft);
    }
    Invoke(&DummyLoading::TurnOff, kShowSeconds);
}

void DummyLoading::OnDisable()
{
    // After an early hide the timer may still be pending and could cut a later showing short.
    CancelInvoke(&DummyLoading::TurnOff);
    if (AdsManager* ads = AdsManager::Instance(GetWorld()).Get()) {
        ads->HideLargeBanner();
    }
}

} // namespace dz
