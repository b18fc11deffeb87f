#include "ads/AdsManager.hpp"

namespace dz {

// No network is attached yet: nothing to show, no reward ever reported.
void AdsManager::ShowInterstitial() {}
bool AdsManager::IsRewardedAvailable() const { return false; }
void AdsManager::ShowRewarded(RewardAction /*onReward*/) {}

} // namespace dz
