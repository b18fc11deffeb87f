/*
 * These tests drive SkyDiverUI against a real SkyDiver in a test world and read the result from
 * which widgets are active and from the skydiver's own fields. Build wires up the objects and
 * takes one step, so it has to come first in each test. Calls then run both ways: button and
 * slider handlers change the skydiver, and its state changes come back to show or hide widgets.
 * Shown turns the six widgets into a vector of flags whose fixed order the expectations share.
 */
#include "skydive/SkyDiverUI.hpp"

#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/Slider.hpp"
#include "skydive/SkyDiver.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz {
namespace {

using States = SkyDiver::States;

// The skydive controls over a skydiver parked aboard, every widget visible to begin with.
class SkyDiverUITest : public test::WorldFixture {
  protected:
    // Without the slider the UpDownSlider object is still made, so Widgets() has six objects in
    // both cases; just the Slider component and the gravitySlider reference are left out.
    void Build(bool withSlider)
    {
        GameObject& d = world.CreateGameObject("SkyDiver");
        diver = &d.AddComponent<SkyDiver>();
        // Land is the known starting state: a click that is ignored must leave it, and one that
        // works must replace it.
        diver->currentState = States::Land;
        GameObject& controls = world.CreateGameObject("SkyDiverUI");
        ui = &controls.AddComponent<SkyDiverUI>();
        GameObject& updown = world.CreateGameObject("UpDownSlider", &controls);
        if (withSlider) {
            slider = &updown.AddComponent<Slider>();
            ui->gravitySlider = *slider;
        }
        ui->uiElements = {updown, world.CreateGameObject("JumpButton", &controls),
                          world.CreateGameObject("ParachuteButton", &controls)};
        // The position in this list is the index that ChangeInputControls takes: 0 for Joystick, 1
        // for Tilt, 2 for Touch. Another order would break the tests that pair an index with an
        // InputType.
        for (const char* name : {"Joystick", "Tilt", "Touch"}) {
            ui->inputControls.emplace_back(world.CreateGameObject(name, &controls));
        }
        // The registration and the slider's range are checked straight after Build, so the step
        // that starts the components belongs here.
        Step();
    }
    // The slider, the jump and parachute buttons, then the three steering controls.
    std::vector<GameObject*> Widgets() const
    {
        return {ui->uiElements.updownSlider.Get(),    ui->uiElements.jumpButton.Get(),
                ui->uiElements.parachuteButton.Get(), ui->inputControls[0].Get(),
                ui->inputControls[1].Get(),           ui->inputControls[2].Get()};
    }
    std::vector<bool> Shown() const
    {
        std::vector<bool> out;
        for (GameObject* o : Widgets()) {
            // An empty reference counts as hidden, so Shown() still works after a test has reset
            // an entry.
            out.push_back(o != nullptr && o->ActiveSelf());
        }
        return out;
    }
    // Unlike Shown(), this needs all six references set, as it calls through each without a null
    // check.
    void ShowAll(bool shown)
    {
        for (GameObject* o : Widgets()) {
            o->SetActive(shown);
        }
    }

    SkyDiver* diver = nullptr;
    SkyDiverUI* ui = nullptr;
    Slider* slider = nullptr;
};

// The slider runs from 0 to 6 and starts at the skydiver's 1.4. The handler is then called by hand
// after 4.5 is set, and that value must reach verticalSpeed.
TEST_F(SkyDiverUITest, RegistersWithTheSkydiverAndSetsTheSliderFromIt)
{
    Build(true);
    EXPECT_EQ(diver->uiController.Get(), ui);
    EXPECT_EQ(slider->MinValue(), 0.0f);
    EXPECT_EQ(slider->MaxValue(), 6.0f);
    EXPECT_EQ(slider->Value(), 1.4f);
    slider->SetValue(4.5f);
    ui->OnSliderValueChange();
    EXPECT_EQ(diver->verticalSpeed, 4.5f);
}

// With gravitySlider unset the value handler must leave verticalSpeed at 1.4 rather than write a
// zero or fail. The handle click needs no slider either, and writes its one log line.
TEST_F(SkyDiverUITest, WithoutASliderTheDescentDriveKeepsItsDefault)
{
    Build(false);
    EXPECT_EQ(diver->verticalSpeed, 1.4f);
    ui->OnSliderValueChange();
    EXPECT_EQ(diver->verticalSpeed, 1.4f);
    ui->OnSliderHandleClick();
    EXPECT_EQ(GetLog().Count("i am here"), 1u);
}

// GetHeli, Hang, Parachute and Land are the four that change something. Land, for example, hides
// the slider and both buttons but leaves the steering controls as they were.
TEST_F(SkyDiverUITest, ChangeUIActsOnItsFourStatesOnly)
{
    Build(true);
    struct Case {
        States state;
        // Chosen so that the change can be seen: states that hide widgets start from all shown,
        // and those that show widgets start from all hidden.
        bool fromShown;
        std::vector<bool> after; // slider, jump, parachute, joystick, tilt, touch
    };
    const std::vector<Case> cases = {
        {States::Idle, true, {true, true, true, true, true, true}},
        {States::GetHeli, true, {true, true, true, false, false, false}},
        {States::OnHeli, true, {true, true, true, true, true, true}},
        {States::Hang, false, {false, true, false, false, false, false}},
        {States::Jump, true, {true, true, true, true, true, true}},
        {States::FreeFall, true, {true, true, true, true, true, true}},
        {States::Parachute, false, {true, false, false, true, false, false}},
        {States::ParachuteControl, true, {true, true, true, true, true, true}},
        {States::Land, true, {false, false, false, true, true, true}},
        // The changes that do nothing do nothing from hidden too.
        {States::Jump, false, {false, false, false, false, false, false}},
        {States::ParachuteControl, false, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        SCOPED_TRACE(c.fromShown ? "from all shown" : "from all hidden");
        // The widgets are shared by all the cases, so each starts from a full reset; otherwise the
        // result of one would leak into the next.
        ShowAll(c.fromShown);
        ui->ChangeUI(c.state);
        EXPECT_EQ(Shown(), c.after);
    }
}

TEST_F(SkyDiverUITest, ChangeInputControlsShowsExactlyTheChosenOne)
{
    Build(true);
    // Index 1 is Tilt, so of the last three flags the middle one alone stays true. The slider and
    // the buttons are not touched.
    ui->ChangeInputControls(1);
    EXPECT_EQ(ui->inputType, SkyDiverUI::InputType::Tilt);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, false, true, false}));

    // The parachute shows the one chosen.
    ui->inputType = SkyDiverUI::InputType::Touch;
    // The type was set directly, so Tilt is still the one showing here; the state change has to
    // hide it and show Touch.
    ui->ChangeUI(States::Parachute);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, false, false, true}));

    // An index with no control hides them all, and says so.
    ui->ChangeInputControls(7);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, false, false, false}));
    EXPECT_TRUE(GetLog().Contains("SkyDiverUI: no steering control 7; all stay hidden"));

    // Empty entries are skipped.
    ui->inputControls[1].Reset();
    ui->ChangeInputControls(1);
    ui->DeactiveInputsControl();
    // Choosing index 0 after two calls that met the empty entry shows that it neither stopped them
    // nor spoiled a later choice.
    ui->ChangeInputControls(0);
    EXPECT_TRUE(ui->inputControls[0]->ActiveSelf());
}

TEST_F(SkyDiverUITest, TheButtonsCallTheSkydiver)
{
    Build(true);
    // The skydiver has no rigid body: the jump says so and the parachute is ignored.
    ui->OnJumpButtonClick();
    EXPECT_TRUE(GetLog().Contains("Rigidbody missing"));
    ui->OnParachuteButtonClick();
    EXPECT_EQ(diver->currentState, States::Land);

    // With a body both buttons reach the dive.
    diver->rb = diver->gameObject().AddComponent<Rigidbody>();
    Step();
    ui->OnParachuteButtonClick();
    EXPECT_EQ(diver->currentState, States::Parachute);
    EXPECT_TRUE(ui->uiElements.updownSlider->ActiveSelf()) << "the skydiver told the controls";
    ui->OnJumpButtonClick();
    EXPECT_EQ(diver->currentState, States::Jump) << "the controller took the hang step at once";
    slider->Slide(4.5f);
    ui->OnSliderValueChange();
    EXPECT_EQ(diver->verticalSpeed, 4.5f);
}

} // namespace
} // namespace dz
