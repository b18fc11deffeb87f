/*
 * Hands out the DZ_APP_IDENTIFIER macro, fixed when this is compiled.
 */
#include "platform/core/Application.hpp"

namespace dz {

std::string_view ApplicationIdentifier()
{
    return DZ_APP_IDENTIFIER;
}

} // namespace dz
