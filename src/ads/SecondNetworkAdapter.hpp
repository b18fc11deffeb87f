#pragma once

#include "ads/RewardLedger.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace dz {

class AdsManager;
class SecondInitListener;
class SecondLoadListener;
class SecondShowListener;

// The ad manager's side of the second network: placements loaded and shown by identifier, and the manager in the
// network's three listener roles (initialisation, load, show). The listeners carry each notification to the main
// thread; a show listener is made per show, so that its end reaches the reward action of that show only. Owned by
// the ad manager.
class SecondNetworkAdapter {
  public:
    explicit SecondNetworkAdapter(AdsManager& manager) : m_(manager) {}
    SecondNetworkAdapter(const SecondNetworkAdapter&) = delete;
    SecondNetworkAdapter& operator=(const SecondNetworkAdapter&) = delete;

    void Initialize();
    void Load(const std::string& placement);
    // Shows placement with a listener of its own; a rewarded show's action waits in the ledger under its number.
    void Show(const std::string& placement);
    void ShowRewarded(const std::string& placement, RewardLedger::Action action);

  private:
    std::shared_ptr<SecondShowListener> ShowHandler(std::uint64_t show);

    AdsManager& m_;
    std::uint64_t nextShow_ = 1;
};

} // namespace dz
