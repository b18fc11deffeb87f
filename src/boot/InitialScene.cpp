#include "boot/InitialScene.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"
#include "shared/PrefKeys.hpp"

namespace dz {

void InitialScene::Start()
{
    StartSequence(&InitialScene::Loading);
}

Sequence InitialScene::Loading()
{
    co_await WaitSeconds(1.0f);
    Fill(0.25f);
    co_await WaitSeconds(1.0f);
    Fill(0.5f);
    co_await WaitSeconds(1.0f);
    Fill(0.65f);
    co_await WaitSeconds(1.5f);
    // Never 1.0: the bar stops just short and the next scene takes over.
    Fill(0.98f);
    GetWorld().Scenes().LoadScene(scenes::kMainMenuIndex);
}

void InitialScene::Fill(float amount)
{
    if (Image* bar = loader.Get()) {
        bar->SetFillAmount(amount);
    }
}

} // namespace dz
