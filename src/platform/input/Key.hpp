#pragma once

#include <cstdint>
#include <string_view>

namespace dz {

// Keys of the keyboard, as the game asks about them and as a window reports them. Names are the ones scripts
// and the timeline use.
enum class Key : std::uint8_t {
    None,
    Escape,
    End,
    Return,
    Space,
    Tab,
    Backspace,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    // Letters a window reports, which the window session turns into axes and buttons; no script presses them.
    W,
    A,
    S,
    D,
    R,
    F,
    Count,
};

// "Escape", "End", ..., "W"; "None" for anything else.
std::string_view KeyName(Key key);
// A key a script presses by name; Key::None for a name that is no such key (the letters included).
Key KeyFromName(std::string_view name);

} // namespace dz
