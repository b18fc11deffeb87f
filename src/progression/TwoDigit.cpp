/*
 * Pads 0 to 9 with one zero: 7 gives "07".
 */
#include "progression/TwoDigit.hpp"

namespace dz {

std::string TwoDigitForm(std::int32_t value)
{
    if (value >= 0 && value < 10) {
        return "0" + std::to_string(value);
    }
    return std::to_string(value);
}

} // namespace dz
