#pragma once

#include <string>
#include <string_view>

namespace dz {

class World;

// The running game's application identifier, as a store knows it. The engine knows no game's own: the game hands
// it over when it sets up its World, and a World the game never named answers empty.
void SetApplicationIdentifier(World& world, std::string identifier);
std::string_view ApplicationIdentifier(World& world);

} // namespace dz
