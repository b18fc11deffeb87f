/*
 * Starts loading the scene with activation held back while the animation plays, then loads it by
 * name after the delay.
 */
#include "shared/Fader.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "shared/names/MainMenu.hpp"

namespace dz {

void Fader::FadeIntoLevel(std::string sceneName)
{
    auto load = GetWorld().Scenes().LoadSceneAsync(sceneName);
    load->allowSceneActivation = false;
    // Moved only now, since the load above still needs the name.
    sceneToLoad = std::move(sceneName);
    if (auto* animator = GetComponent<Animator>()) {
        animator->Play(names::main_menu::kFaderInState);
    }
    Invoke(&Fader::load, kLoadDelay);
}

void Fader::load()
{
    GetWorld().Scenes().LoadScene(sceneToLoad);
}

} // namespace dz
