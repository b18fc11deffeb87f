/*
 * Keeps an effect's float parameters in a small list searched by name, and counts a frame after
 * each OnRenderImage call. Disabling empties the list, so values have to be set again after the
 * effect is re-enabled.
 */
#include "platform/effects/ImageEffect.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/log/Log.hpp"

namespace dz {

void ImageEffect::SetFloat(std::string_view name, float value)
{
    MakeMaterial();
    for (Param& p : params_) {
        if (p.name == name) {
            p.value = value;
            return;
        }
    }
    params_.push_back(Param{std::string(name), value});
}

float ImageEffect::GetFloat(std::string_view name) const
{
    for (const Param& p : params_) {
        if (p.name == name) {
            return p.value;
        }
    }
    return 0.0f;
}

void ImageEffect::Start()
{
    if (!IsSupported()) {
        GetLog().Warning("Image effect on " + gameObject().Name() + " is not supported; disabled");
        SetEnabled(false);
    }
}

void ImageEffect::OnDisable()
{
    // rendered_ is left alone, so the frame count carries on across a disable and enable.
    params_.clear();
    hasMaterial_ = false;
}

void ImageEffect::LateUpdate()
{
    MakeMaterial();
    OnRenderImage();
    ++rendered_;
}

} // namespace dz
