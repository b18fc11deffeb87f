#pragma once

#include <string_view>

// The names the loading scene publishes: its canvas, the picture and the bar, and the fake loading overlay.
namespace dz::names::loading_screen {

inline constexpr std::string_view kLoadingScreen = "LoadingScreen";
inline constexpr std::string_view kLoadingPicture = "LoadingPicture";
inline constexpr std::string_view kLoadingBar = "LoadingBar";
inline constexpr std::string_view kDummyLoading = "DummyLoading";
inline constexpr std::string_view kDummyLoadingText = "DummyLoadingText";

inline constexpr std::string_view kObjects[] = {kLoadingScreen, kLoadingPicture, kLoadingBar, kDummyLoading,
                                                kDummyLoadingText};

} // namespace dz::names::loading_screen
