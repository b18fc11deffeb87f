#pragma once

#include "ads/RewardLedger.hpp"

namespace dz {

class AdsManager;

// The ad manager's side of the mediation network: its banner, interstitials and rewarded videos, asked of the
// network directly, and the manager's handlers subscribed to the network's events (each carried to the main
// thread). The network keeps its own readiness; only the banner's loaded state is mirrored in the manager. Owned
// by the ad manager.
class MediationNetworkAdapter {
  public:
    explicit MediationNetworkAdapter(AdsManager& manager) : m_(manager) {}
    MediationNetworkAdapter(const MediationNetworkAdapter&) = delete;
    MediationNetworkAdapter& operator=(const MediationNetworkAdapter&) = delete;

    // The rewarded video's action waits in the ledger under the network's number for the show.
    void ShowRewarded(RewardLedger::Action action);
    // The manager's handlers, in the order the network's events are listed.
    void Subscribe();

  private:
    AdsManager& m_;
};

} // namespace dz
