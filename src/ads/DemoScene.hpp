#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace dz {

class Text;

// The ad test scene's controller: buttons that ask the ad manager for an interstitial, a rewarded ad and the
// two small banners, and a text that says when a reward came. Each does nothing without an ad manager.
class DemoScene : public Component {
  public:
    static constexpr const char* kRewardGranted = "Reward Granted";

    Ref<Text> rewardedTxt;

    void OnClickInter();
    void OnClickRewarded();
    void ShowBannerLow();
    void ShowBannerMedium();
};

} // namespace dz
