#pragma once

#include <string_view>

// The names the consent scene publishes.
namespace dz::names::consent {

inline constexpr std::string_view kConsentManagementSystem = "ConsentManagementSystem";

inline constexpr std::string_view kObjects[] = {kConsentManagementSystem};

} // namespace dz::names::consent
