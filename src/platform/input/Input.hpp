#pragma once

#include "platform/core/Ref.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Key.hpp"

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

class GameObject;
class TouchControl;

// The player's input for one World: named axes in [-1, 1], keys pressed this frame, the cursor flags and the
// pointer entering interface elements. A World service (Input::Of). Headless, every input is given by the
// program: scripts and bots set axes and press keys, and the on-screen controls (joystick, tilt, touch pad)
// feed the axes while they are active.
//
// An axis reads the value last set for it plus what the active controls feed it, held in [-1, 1]; the
// controls are read once at the start of each frame, so every reader in a frame sees the same value. A key
// pressed by the program is down for exactly one frame: the next frame to begin (the current one's later phases
// do not see it). Timeline: "input" for every change of an axis value or key press, "cursor" for changes of
// the cursor flags, "hover" for a pointer entering an element.
class Input : public WorldService {
  public:
    // This frame's keys and touch axes, before anything reads them.
    static constexpr ServiceOrder kServiceOrder{10};

    static constexpr std::string_view kHorizontal = "Horizontal";
    static constexpr std::string_view kVertical = "Vertical";

    static Input& Of(World& world);
    explicit Input(World& world);

    // An axis nobody has set or fed reads 0; an unknown name also logs a warning, once.
    float GetAxisRaw(std::string_view axis) const;
    // Without smoothing, the same as GetAxisRaw.
    float GetAxis(std::string_view axis) const { return GetAxisRaw(axis); }
    // Held until set again; a value that is not a number is refused with a warning.
    void SetAxis(std::string_view axis, float value);
    // Makes an axis known, reading 0, without recording an input: for axes a control reads before anything sets
    // them.
    void DeclareAxis(std::string_view axis) { FindOrAdd(axis); }

    bool GetKeyDown(Key key) const;
    void PressKey(Key key);

    bool CursorVisible() const { return cursorVisible_; }
    bool CursorLocked() const { return cursorLocked_; }
    void SetCursorVisible(bool visible);
    void SetCursorLocked(bool locked);

    // The pointer moves onto object: its PointerEvents run their enter listeners, unless the object is
    // inactive or a canvas group above lets the pointer through. Moving onto the object already under the
    // pointer does nothing.
    void Hover(GameObject& object);
    void ClearHover() { hovered_.Reset(); }
    GameObject* HoveredObject() const { return hovered_.Get(); }

    // Called by the touch controls as they become active and inactive.
    void AddControl(TouchControl& control);
    void RemoveControl(TouchControl& control);

    void OnFrameBegin() override;

  private:
    struct Axis {
        std::string name;
        float set = 0.0f;
        float fed = 0.0f;
        float value = 0.0f;
    };
    Axis& FindOrAdd(std::string_view name);
    void Settle(Axis& axis);
    void RecordCursor();

    World* world_;
    std::vector<Axis> axes_;
    std::bitset<static_cast<std::size_t>(Key::Count)> down_;
    std::bitset<static_cast<std::size_t>(Key::Count)> pressed_;
    std::vector<Ref<TouchControl>> controls_;
    Ref<GameObject> hovered_;
    bool cursorVisible_ = true;
    bool cursorLocked_ = false;
    mutable std::vector<std::string> warnedAxes_;
};

} // namespace dz
