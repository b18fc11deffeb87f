#include "shared/Fader.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"

namespace dz {

void Fader::FadeIntoLevel(std::string sceneName)
{
    auto load = GetWorld().Scenes().LoadSceneAsync(sceneName);
    load->allowSceneActivation = false;
    sceneToLoad = std::move(sceneName);
    if (auto* animator = GetComponent<Animator>()) {
        animator->Play("Fader In");
    }
    Invoke(&Fader::load, kLoadDelay);
}

void Fader::load() { GetWorld().Scenes().LoadScene(sceneToLoad); }

} // namespace dz
