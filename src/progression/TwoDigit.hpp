#pragma once

#include <cstdint>
#include <string>

namespace dz {

// An integer with at least two digits, zero-padded: "05", "12", "100"; a negative one keeps its sign ("-5").
std::string TwoDigitForm(std::int32_t value);

} // namespace dz
