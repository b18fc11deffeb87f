#pragma once

#include "platform/ads/AdEventThread.hpp"
#include "platform/ads/AdTypes.hpp"
#include "platform/math/Random.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace dz {

class MainThreadQueue;
class World;

// What a simulated network needs from the ad runtime: the World (read on the main thread only), the queue to
// the main thread and the simulation's settings.
struct AdContext {
    World* world = nullptr;
    MainThreadQueue* mainThread = nullptr;
    const AdSimulation* simulation = nullptr;
};

// One line of the timeline about an ad: kind "ad" with network, format, event and, when they have one, the
// ad unit or placement and a detail (an error, a completion state, an amount).
struct AdTraceLine {
    std::string format;
    std::string event;
    std::string unit;
    std::string detail;
};

// Base of the simulated networks: their event thread, their own seeded stream for fill draws, and the timeline
// lines they write. Requests are made on the main thread, where the fill is drawn, so a seed decides every load
// whatever the threads do; the outcome arrives on the network thread after the network's latency.
class AdNetwork {
  public:
    AdNetwork(std::string name, const AdContext& context, std::uint64_t streamSalt);
    virtual ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    const std::string& Name() const { return name_; }
    AdEventThread& Events() { return thread_; }
    // Ends the event thread; no notification comes after it. The runtime stops every network before any goes.
    void StopEvents();
    // Main thread: whether later requests may be personalised. The game turns it off when the player refused
    // consent; every request made while it is off says so in its timeline line.
    void SetPersonalisedAds(bool personalised) { personalised_ = personalised; }
    bool PersonalisedAds() const { return personalised_; }

  protected:
    // Main thread.
    double Now() const;
    bool Online() const;
    // Draws whether a load fills; offline a load never fills.
    bool DrawFill(std::string_view unit = {});
    AdShowOutcome Outcome() const { return context_.simulation->outcome; }
    void Trace(const AdTraceLine& line);
    // A request's detail, marked when the request is not personalised.
    std::string RequestDetail(std::string detail) const;
    // Any thread: the line is written by the main thread at the delivery point.
    void TraceLater(AdTraceLine line);
    MainThreadQueue& MainThread() { return *context_.mainThread; }
    const AdContext& Context() const { return context_; }

  private:
    std::string name_;
    AdContext context_;
    Random fill_;
    AdEventThread thread_;
    bool personalised_ = true;
};

} // namespace dz
