#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "skydive/SkyDiver.hpp"

#include <vector>

namespace dz {

class GameObject;
class Slider;

// The on-screen controls of the skydive: the jump and parachute buttons, the up/down slider for the descent
// drive under the parachute, and one steering control per input type. One per gameplay scene, on the controls'
// canvas object; the skydiver tells it which state it is in, and its widgets' handlers call the skydiver.
class SkyDiverUI : public Component {
  public:
    enum class InputType { Joystick = 0, Tilt = 1, Touch = 2 };

    struct UIElements {
        Ref<GameObject> updownSlider;
        Ref<GameObject> jumpButton;
        Ref<GameObject> parachuteButton;
    };

    InputType inputType = InputType::Joystick;
    // Indexed by the InputType value; entries may be empty.
    std::vector<Ref<GameObject>> inputControls;
    UIElements uiElements;
    Ref<Slider> gravitySlider;

    void Awake() override;
    void Start() override;

    // Bound to the widgets in the scene.
    void OnJumpButtonClick();
    void OnParachuteButtonClick();
    void OnSliderValueChange();
    void OnSliderHandleClick();

    void ChangeInputControls(int Index);
    void DeactiveInputsControl();
    void ChangeUI(SkyDiver::States current);
};

} // namespace dz
