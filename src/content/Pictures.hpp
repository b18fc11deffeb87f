#pragma once

#include "platform/ui/Sprite.hpp"

#include <glm/vec3.hpp>
#include <string>

// The pictures the game paints for itself: nothing is read from disk, every picture is worked out from the level
// and a few colours the first time a window shows it, so a headless run never paints one.
namespace dz::content {

// The light a picture is painted in.
enum class Sky { Day, Dusk, Harbour, Storm, Night };

// The level's own map from above (its ground, buildings and walls, each with its shadow), under the given light;
// a locked one is dimmed behind a padlock.
Sprite MapCard(std::string name, int width, int height, Sky sky, bool locked = false);
// A sky from the horizon up over a skyline of the town, with the sea in the harbour's light.
Sprite Skyline(std::string name, int width, int height, Sky sky);
// The skyline with the map inset at its middle, shown while a level loads.
Sprite LoadingPicture(std::string name, int width, int height, Sky sky);
// A soldier standing, seen from the front, in a uniform and a helmet band of its own; see-through around it.
Sprite CharacterPicture(std::string name, glm::vec3 uniform, glm::vec3 band);
// A round badge of a colour with a simple sign on it: a crosshair, a head, a crate.
enum class Sign { Crosshair, Head, Crate, Star };
Sprite Badge(std::string name, int size, glm::vec3 colour, Sign sign);

} // namespace dz::content
