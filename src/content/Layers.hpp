#pragma once

#include "shared/names/Levels.hpp"

// The levels' builders name the layers as content's own; they are written once, with the levels' other names.
namespace dz::content {
namespace layers = names::levels::layers;
} // namespace dz::content
