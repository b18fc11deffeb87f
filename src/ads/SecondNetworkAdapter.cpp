/*
 * Starts the second network, asks it for placements and shows them, and brings its answers back to
 * the ad manager. Each request hands the network a newly made listener, whose callbacks pass
 * through the manager's hop and end in the manager method for that event. A show number travels
 * with the listener, so a failed or completed show can be matched to its reward action in the
 * ledger.
 */
#include "ads/SecondNetworkAdapter.hpp"

#include "ads/AdsManager.hpp"
#include "platform/ads/AdRuntime.hpp"
#include "platform/ads/SecondAdNetwork.hpp"
#include "platform/core/World.hpp"

namespace dz {

namespace {

// The manager in the second network's three listener roles. Called on the network's thread: each call is
// carried to the manager on the main thread.
class SecondListener : public SecondInitListener, public SecondLoadListener, public SecondShowListener {
  public:
    SecondListener(AdsManagerHop hop, std::uint64_t show) : hop_(hop), show_(show) {}

    void OnInitializationComplete() override
    {
        hop_([](AdsManager& m) { m.OnInitializationComplete(); });
    }
    void OnInitializationFailed(SecondErrorKind kind, const std::string& message) override
    {
        // The lambda captures copies, because the reference parameters may not outlive this call
        // while the step runs later.
        hop_([kind, message](AdsManager& m) { m.OnInitializationFailed(kind, message); });
    }
    void OnAdLoaded(const std::string& placement) override
    {
        hop_([placement](AdsManager& m) { m.OnSecondAdLoaded(placement); });
    }
    void OnAdFailedToLoad(const std::string& placement, SecondErrorKind kind, const std::string& message) override
    {
        hop_([placement, kind, message](AdsManager& m) { m.OnSecondAdFailedToLoad(placement, kind, message); });
    }
    void OnShowFailure(const std::string& placement, SecondErrorKind kind, const std::string& message) override
    {
        // The number is copied into the step, which therefore does not need this listener to be
        // alive when it runs.
        hop_([placement, kind, message, show = show_](AdsManager& m) {
            m.OnSecondShowFailure(placement, kind, message, show);
        });
    }
    void OnShowStart(const std::string& placement) override
    {
        hop_([placement](AdsManager& m) { m.OnSecondShowStart(placement); });
    }
    void OnShowClick(const std::string& placement) override
    {
        hop_([placement](AdsManager& m) { m.OnSecondShowClick(placement); });
    }
    void OnShowComplete(const std::string& placement, SecondShowCompletionState state) override
    {
        hop_([placement, state, show = show_](AdsManager& m) { m.OnSecondShowComplete(placement, state, show); });
    }

  private:
    AdsManagerHop hop_;
    // 0 for initialisation, loads and plain shows; rewarded shows count from 1, so the two never
    // share a number.
    std::uint64_t show_;
};

} // namespace

void SecondNetworkAdapter::Initialize()
{
    m_.Ads().Second().Initialize(m_.secondGameId, m_.isTestMode, std::make_shared<SecondListener>(m_.Hop(), 0));
}

void SecondNetworkAdapter::Load(const std::string& placement)
{
    m_.GetLog().Info("Loading Ad: " + placement);
    m_.Ads().Second().Load(placement, std::make_shared<SecondListener>(m_.Hop(), 0));
}

std::shared_ptr<SecondShowListener> SecondNetworkAdapter::ShowHandler(std::uint64_t show)
{
    return std::make_shared<SecondListener>(m_.Hop(), show);
}

void SecondNetworkAdapter::Show(const std::string& placement)
{
    m_.Ads().Second().Show(placement, ShowHandler(0));
}

void SecondNetworkAdapter::ShowRewarded(const std::string& placement, RewardLedger::Action action)
{
    // Held before the network is asked to show, so the action is already in the ledger when any
    // notification arrives. The first rewarded show gets 1, the next 2; an empty action uses up a
    // number too, but leaves no entry.
    std::uint64_t show = m_.successCallBack.Hold(RewardLedger::Source::Second, nextShow_++, std::move(action));
    m_.Ads().Second().Show(placement, ShowHandler(show));
}

} // namespace dz
