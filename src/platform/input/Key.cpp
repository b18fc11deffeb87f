/*
 * Maps keys to names and back through one table indexed by the enumerator's value.
 */
#include "platform/input/Key.hpp"

#include <array>
#include <cstddef>

namespace dz {

namespace {
// Must follow the order of Key; a name left out shifts those after it and still compiles, with an
// empty last entry.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames{
    "None",      "Escape",     "End", "Return", "Space", "Tab", "Backspace", "UpArrow", "DownArrow",
    "LeftArrow", "RightArrow", "W",   "A",      "S",     "D",   "R",         "F",
};
} // namespace

std::string_view KeyName(Key key)
{
    auto index = static_cast<std::size_t>(key);
    return index < kKeyNames.size() ? kKeyNames[index] : kKeyNames[0];
}

Key KeyFromName(std::string_view name)
{
    for (auto i = static_cast<std::size_t>(Key::Escape); i <= static_cast<std::size_t>(Key::RightArrow); ++i) {
        if (kKeyNames[i] == name) {
            return static_cast<Key>(i);
        }
    }
    return Key::None;
}

} // namespace dz
