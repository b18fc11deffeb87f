#pragma once

#include <cstdint>
#include <string_view>

namespace dz {

// Keys the game asks about. Names are the ones scripts and the timeline use.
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
    Count,
};

// "Escape", "End", ...; "None" for anything else.
std::string_view KeyName(Key key);
// Key::None for a name that is no key.
Key KeyFromName(std::string_view name);

} // namespace dz
