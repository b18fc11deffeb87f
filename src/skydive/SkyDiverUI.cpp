/*
 * Links the on-screen controls with the skydiver in both directions. Awake registers this
 * component with the diver, which can then report its states through ChangeUI; the widget handlers
 * look the diver up on each call and pass on the press or the slider's value. Missing widgets or a
 * missing diver turn the calls into no-ops.
 */
#include "skydive/SkyDiverUI.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Slider.hpp"

#include <string>

namespace dz {

namespace {
void Show(const Ref<GameObject>& object, bool visible)
{
    if (GameObject* o = object.Get()) {
        o->SetActive(visible);
    }
}
} // namespace

void SkyDiverUI::Awake()
{
    if (SkyDiver* diver = SkyDiver::Instance(GetWorld())) {
        diver->uiController = this;
    }
}

void SkyDiverUI::Start()
{
    Slider* slider = gravitySlider.Get();
    SkyDiver* diver = SkyDiver::Instance(GetWorld());
    if (slider == nullptr || diver == nullptr) {
        return;
    }
    // The range first, so that the value is held inside the right one.
    slider->SetMinValue(diver->verticalSpeedMin);
    slider->SetMaxValue(diver->verticalSpeedMax);
    slider->SetValue(diver->verticalSpeed);
}

void SkyDiverUI::OnJumpButtonClick()
{
    if (SkyDiver* diver = SkyDiver::Instance(GetWorld())) {
        diver->JumpButton();
    }
}

void SkyDiverUI::OnParachuteButtonClick()
{
    if (SkyDiver* diver = SkyDiver::Instance(GetWorld())) {
        diver->ParachuteButton();
    }
}

void SkyDiverUI::OnSliderValueChange()
{
    Slider* slider = gravitySlider.Get();
    SkyDiver* diver = SkyDiver::Instance(GetWorld());
    if (slider != nullptr && diver != nullptr) {
        diver->verticalSpeed = slider->Value();
    }
}

void SkyDiverUI::OnSliderHandleClick()
{
    GetLog().Info("i am here");
}

void SkyDiverUI::ChangeInputControls(int Index)
{
    inputType = static_cast<InputType>(Index);
    // Hiding comes before the range check, so a bad index leaves no control on screen instead of
    // the previous one.
    DeactiveInputsControl();
    if (Index < 0 || static_cast<std::size_t>(Index) >= inputControls.size()) {
        GetLog().Warning("SkyDiverUI: no steering control " + std::to_string(Index) + "; all stay hidden");
        return;
    }
    Show(inputControls[static_cast<std::size_t>(Index)], true);
}

void SkyDiverUI::DeactiveInputsControl()
{
    for (const Ref<GameObject>& control : inputControls) {
        GameObject* o = control.Get();
        // Controls that are already off are left alone.
        if (o != nullptr && o->ActiveSelf()) {
            o->SetActive(false);
        }
    }
}

// Only the states listed change anything; in the others the widgets stay as they were. Parachute
// brings back the steering control last stored in inputType, which GetHeli had hidden without
// forgetting the choice.
void SkyDiverUI::ChangeUI(SkyDiver::States current)
{
    switch (current) {
    case SkyDiver::States::GetHeli: DeactiveInputsControl(); break;
    case SkyDiver::States::Hang: Show(uiElements.jumpButton, true); break;
    case SkyDiver::States::Parachute:
        Show(uiElements.updownSlider, true);
        ChangeInputControls(static_cast<int>(inputType));
        break;
    case SkyDiver::States::Land:
        Show(uiElements.updownSlider, false);
        Show(uiElements.jumpButton, false);
        Show(uiElements.parachuteButton, false);
        break;
    default: break;
    }
}

} // namespace dz
