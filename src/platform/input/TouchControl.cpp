/*
 * Registers the control with its World's Input when enabled and removes it when disabled.
 */
#include "platform/input/TouchControl.hpp"

#include "platform/input/Input.hpp"

namespace dz {

void TouchControl::OnEnable()
{
    Input::Of(GetWorld()).AddControl(*this);
}

void TouchControl::OnDisable()
{
    Input::Of(GetWorld()).RemoveControl(*this);
}

} // namespace dz
