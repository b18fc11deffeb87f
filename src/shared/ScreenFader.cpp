#include "shared/ScreenFader.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"

namespace dz {

ScreenFader* ScreenFader::Instance(World& world)
{
    Ref<ScreenFader>& cached = cached_(world);
    ScreenFader* fader = cached.Get();
    if (fader == nullptr) {
        fader = world.FindObjectOfType<ScreenFader>(true);
        cached = fader;
    }
    return fader;
}

void ScreenFader::Awake()
{
    fadeImage = GetComponent<Image>();
}

void ScreenFader::Fade()
{
    // A fader whose object starts switched off has not woken yet: its image is fetched here then.
    if (!fadeImage) {
        fadeImage = GetComponent<Image>();
    }
    Image* image = fadeImage.Get();
    if (image == nullptr) {
        return;
    }
    image->gameObject().SetActive(true);
    StartSequence(&ScreenFader::ScreenFade);
}

void ScreenFader::SetOpacity(float opacity)
{
    if (Image* image = fadeImage.Get()) {
        image->color = glm::vec4(fadeColor.r, fadeColor.g, fadeColor.b, opacity);
    }
}

Sequence ScreenFader::ScreenFade()
{
    float i = 0.0f;
    SetOpacity(0.0f);
    while ((i += Time().DeltaTime() / fadeSpeed) <= 1.0f) {
        SetOpacity(i);
        co_await NextFrame();
    }
    co_await WaitSeconds(fadeDelay);
    i = 1.0f;
    SetOpacity(1.0f);
    while ((i -= Time().DeltaTime() / fadeSpeed) >= 0.0f) {
        SetOpacity(i);
        co_await NextFrame();
    }
    // The last opacity set stays; so does the image.
}

} // namespace dz
