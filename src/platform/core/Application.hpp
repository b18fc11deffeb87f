#pragma once

#include <string_view>

namespace dz {

// The running game's application identifier, as a store knows it: a build setting (DZ_APP_IDENTIFIER).
std::string_view ApplicationIdentifier();

} // namespace dz
