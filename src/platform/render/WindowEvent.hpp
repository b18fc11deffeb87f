#pragma once

#include "platform/input/Key.hpp"

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>

namespace dz {

// What a window saw happen, in terms of no windowing library: keys as the engine's Key values, the pointer
// and fingers in picture pixels from the top left. Made by the window (or a test) and handed to whoever plays.
// Hidden and Shown are the window leaving the screen (hidden, minimised) and coming back (shown, restored); focus
// is told apart, as whoever plays decides whether losing it counts as leaving.
struct WindowEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        FingerDown,
        FingerMove,
        FingerUp,
        Resized,
        Close,
        Hidden,
        Shown,
        FocusLost,
        FocusGained,
        // A game controller's button ("A", "B", "X", "Y", "Start", "Back", "DpadUp", "DpadDown", "DpadLeft",
        // "DpadRight", "LeftShoulder", "RightShoulder") pressed or let go, and a stick or trigger moved ("LeftX",
        // "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"; sticks -1 to 1 with y down, triggers 0 to 1).
        PadDown,
        PadUp,
        PadAxis
    };

    Kind kind = Kind::Close;
    // The key let go or pressed; keys the game has no Key for are not reported.
    Key key = Key::None;
    // A controller's button or axis, by the names above.
    std::string pad;
    glm::vec2 at{0.0f};
    // Pointer movement since the last event, in pixels (mouse look).
    glm::vec2 motion{0.0f};
    // 1 the left mouse button, 3 the right one.
    int button = 1;
    std::int64_t finger = 0;
    // A controller axis' new value, past its dead zone (0 inside it).
    float value = 0.0f;
    // The new size of a resized window.
    int width = 0;
    int height = 0;
};

} // namespace dz
