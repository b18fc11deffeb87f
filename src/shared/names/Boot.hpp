#pragma once

#include <string_view>

// The names the boot scene publishes: its canvas and the progress bar.
namespace dz::names::boot {

inline constexpr std::string_view kBoot = "Boot";
inline constexpr std::string_view kLoader = "loader";

inline constexpr std::string_view kObjects[] = {kBoot, kLoader};

} // namespace dz::names::boot
