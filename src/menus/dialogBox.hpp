#pragma once

#include "platform/core/Component.hpp"

namespace dz {

// Marks the menu's popup box, so that it can be found by type; it has no behaviour. Owned by the popup's object.
class dialogBox : public Component {};

} // namespace dz
