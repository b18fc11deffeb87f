#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/PerWorld.hpp"
#include "platform/core/Ref.hpp"

#include <functional>

namespace dz {

class World;

// The ad layer's front: interstitials, rewarded ads and banners over the ad networks. Lives on an object kept
// across scene loads and is reached through Instance; every caller skips its call while Instance is empty.
// Only the operations the match calls exist so far; the networks behind them come with the ad layer.
class AdsManager : public Component {
  public:
    // Runs when a network reports the reward, with the World the manager lives in. Holds no state of its own.
    using RewardAction = std::function<void(World&)>;

    static constexpr PerWorld<Ref<AdsManager>> Instance{};

    void ShowInterstitial();
    bool IsRewardedAvailable() const;
    void ShowRewarded(RewardAction onReward);
};

} // namespace dz
