/*
 * Creates the ad networks and services on first use and drives them once per frame. All of them
 * share one settings object and one main-thread queue, both held here by value and handed out as
 * pointers. Those two members are declared before the networks, so they are destroyed after them.
 */
#include "platform/ads/AdRuntime.hpp"

#include "platform/ads/ConsentService.hpp"
#include "platform/ads/MediationNetwork.hpp"
#include "platform/ads/PrimaryAdNetwork.hpp"
#include "platform/ads/SecondAdNetwork.hpp"

namespace dz {

AdRuntime& AdRuntime::Of(World& world)
{
    if (AdRuntime* runtime = world.GetService<AdRuntime>()) {
        return *runtime;
    }
    return world.AddService<AdRuntime>(world);
}

AdRuntime::AdRuntime(World& world) : world_(&world), mainThread_(world.GetLog()) {}

AdRuntime::~AdRuntime()
{
    // Every thread ends before any network goes: a late event of one may still reach another's objects.
    for (AdNetwork* network : std::initializer_list<AdNetwork*>{primary_.get(), second_.get(), mediation_.get(),
                                                                consent_.get(), analytics_.get()}) {
        if (network != nullptr) {
            network->StopEvents();
        }
    }
}

void AdRuntime::Configure(const AdSimulation& simulation)
{
    // Each event thread fixes its mode when its network is built, so once one exists the old
    // freeRunning is put back. The other settings are overwritten in place and reach existing
    // networks through their pointer to simulation_.
    bool started = primary_ || second_ || mediation_ || consent_ || analytics_;
    bool freeRunning = simulation_.freeRunning;
    simulation_ = simulation;
    if (started) {
        simulation_.freeRunning = freeRunning;
    }
}

namespace {
template <class T> T& Make(std::unique_ptr<T>& slot, World& world, MainThreadQueue& queue, const AdSimulation& sim)
{
    if (!slot) {
        slot = std::make_unique<T>(AdContext{&world, &queue, &sim});
    }
    return *slot;
}
} // namespace

PrimaryAdNetwork& AdRuntime::Primary()
{
    return Make(primary_, *world_, mainThread_, simulation_);
}
SecondAdNetwork& AdRuntime::Second()
{
    return Make(second_, *world_, mainThread_, simulation_);
}
MediationNetwork& AdRuntime::Mediation()
{
    return Make(mediation_, *world_, mainThread_, simulation_);
}
ConsentService& AdRuntime::Consent()
{
    return Make(consent_, *world_, mainThread_, simulation_);
}
AnalyticsService& AdRuntime::Analytics()
{
    return Make(analytics_, *world_, mainThread_, simulation_);
}

void AdRuntime::SetInBackground(bool background)
{
    if (background == inBackground_) {
        return;
    }
    inBackground_ = background;
    // Primary() builds the network if nothing has used it yet, so a change of state can be what
    // creates it.
    Primary().NotifyAppState(background ? AppState::Background : AppState::Foreground);
}

void AdRuntime::OnFrameBegin()
{
    double now = world_->Clock().UnscaledTime();
    // Run before the events are raised, so work they add to this queue waits for the next frame.
    // Networks not yet used are skipped here, not created.
    if (primary_) {
        primary_->Queue().RunBatch();
    }
    for (AdNetwork* network :
         std::initializer_list<AdNetwork*>{primary_.get(), second_.get(), mediation_.get(), consent_.get()}) {
        if (network != nullptr) {
            network->Events().DeliverUntil(now);
        }
    }
    mainThread_.RunBatch();
}

} // namespace dz
