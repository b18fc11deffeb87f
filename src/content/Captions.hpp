#pragma once

namespace dz {
class World;
}

namespace dz::content {

// Words for the buttons the scenes build without a text of their own: the player reads "Fire" where the scene
// and the scripts know "FireButton". Given to every button of the World that has no caption yet, after a scene
// is built; the names stay as they are, so clicks and taps by name are unchanged.
void CaptionButtons(World& world);

} // namespace dz::content
