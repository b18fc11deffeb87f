#pragma once

#include "platform/ads/AdTypes.hpp"
#include "platform/ads/MainThreadQueue.hpp"
#include "platform/core/World.hpp"

#include <memory>

namespace dz {

class AnalyticsService;
class ConsentService;
class MediationNetwork;
class PrimaryAdNetwork;
class SecondAdNetwork;

// The ad side of one World: the three simulated ad networks, the consent and analytics services, and the queue
// by which their threads hand work to the main thread. A World service (AdRuntime::Of); the networks come into
// being when first used, and so do their threads.
//
// The delivery point, at the start of each frame after the clock has moved on (before objects wake and start):
//   1. the primary network's main-thread queue runs what was queued before this frame;
//   2. each network in turn (primary, second, mediation, consent) raises, on its own thread, every event due
//      by the frame's unscaled time, and the frame loop waits until it has;
//   3. the main thread runs what the networks handed it, in the order they did.
// Game code touches game state only in 1 and 3, on the main thread. Free-running (the stress test) step 2 does
// not wait: the threads raise events on their own and step 3 takes what has arrived.
class AdRuntime : public WorldService {
  public:
    // The simulated networks run after the web replies they may wait on.
    static constexpr ServiceOrder kServiceOrder{50};

    static AdRuntime& Of(World& world);
    explicit AdRuntime(World& world);
    ~AdRuntime() override;

    // Fill, outcome and consent apply to the requests and shows that follow; free-running only before a network
    // has been used.
    void Configure(const AdSimulation& simulation);
    const AdSimulation& Simulation() const { return simulation_; }

    PrimaryAdNetwork& Primary();
    SecondAdNetwork& Second();
    MediationNetwork& Mediation();
    ConsentService& Consent();
    AnalyticsService& Analytics();
    // The queue to the main thread for notifications raised on network threads.
    MainThreadQueue& MainThread() { return mainThread_; }

    // The app goes to the background or comes back; the primary network tells its subscribers.
    void SetInBackground(bool background);
    bool InBackground() const { return inBackground_; }

    void OnFrameBegin() override;

  private:
    World* world_;
    AdSimulation simulation_;
    MainThreadQueue mainThread_;
    std::unique_ptr<PrimaryAdNetwork> primary_;
    std::unique_ptr<SecondAdNetwork> second_;
    std::unique_ptr<MediationNetwork> mediation_;
    std::unique_ptr<ConsentService> consent_;
    std::unique_ptr<AnalyticsService> analytics_;
    bool inBackground_ = false;
};

} // namespace dz
