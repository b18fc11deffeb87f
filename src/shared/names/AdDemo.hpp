#pragma once

#include <string_view>

// The names the ad demo scene publishes: its canvas, a button per demo operation, the reward line and the banner
// placer with its two buttons.
namespace dz::names::ad_demo {

inline constexpr std::string_view kAdDemo = "AdDemo";
inline constexpr std::string_view kOnClickInter = "OnClickInter";
inline constexpr std::string_view kOnClickRewarded = "OnClickRewarded";
inline constexpr std::string_view kShowBannerLow = "ShowBannerLow";
inline constexpr std::string_view kShowBannerMedium = "ShowBannerMedium";
inline constexpr std::string_view kRewardedTxt = "rewardedTxt";
inline constexpr std::string_view kBannerManager = "BannerManager";
inline constexpr std::string_view kShowLargeBanner = "ShowLargeBanner";
inline constexpr std::string_view kHideLargeBanner = "HideLargeBanner";

inline constexpr std::string_view kObjects[] = {kAdDemo,        kOnClickInter,     kOnClickRewarded,
                                                kShowBannerLow, kShowBannerMedium, kRewardedTxt,
                                                kBannerManager, kShowLargeBanner,  kHideLargeBanner};

} // namespace dz::names::ad_demo
