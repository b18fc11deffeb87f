#pragma once

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace dz {
class GameObject;
class World;
} // namespace dz

namespace dz::test {

// Presses as a player's finger would: the element named (active) at the middle of where the window draws it,
// through the window's layout and hit test. Fails, saying why, when no finger could press it.
::testing::AssertionResult Tapped(World& world, std::string_view name);
::testing::AssertionResult Tapped(World& world, GameObject& object);

// Every button shown on screen must be pressable by a finger at its middle, as the program's buttons-tappable
// promise has it (app::CheckShownButtons: a modal backdrop over a button keeps it from the finger on purpose);
// modalBackdrops names further covers to let stand. The buttons in mustShow must be among those shown. Returns
// the names of the buttons found shown. Defined in ShownButtons.cpp: a test program using it links dropzone_app.
std::vector<std::string> ExpectShownButtonsTappable(World& world, const std::vector<std::string>& mustShow,
                                                    const std::vector<std::string>& modalBackdrops = {});

} // namespace dz::test
