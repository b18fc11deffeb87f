/*
 * Copies the two current values into shader parameters at each render.
 */
#include "menus/BrightnessEffect.hpp"

namespace dz {

void BrightnessEffect::OnRenderImage()
{
    SetFloat("_Brightness", _Brightness);
    SetFloat("_Contrast", _Contrast);
}

} // namespace dz
