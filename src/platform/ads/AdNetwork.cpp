/*
 * Gives the simulated networks their common plumbing: clock and reachability read from the World,
 * seeded fill draws, and timeline lines. Trace writes to the timeline directly and so belongs on
 * the main thread; an event on the network thread uses TraceLater, which posts the same write to
 * the main-thread queue.
 */
#include "platform/ads/AdNetwork.hpp"

#include "platform/ads/MainThreadQueue.hpp"
#include "platform/core/World.hpp"
#include "platform/web/Reachability.hpp"

namespace dz {

AdNetwork::AdNetwork(std::string name, const AdContext& context, std::uint64_t streamSalt)
    : name_(std::move(name)), context_(context), fill_(context.world->Seed() ^ streamSalt),
      thread_(context.simulation->freeRunning)
{
    thread_.SetFaultSink([queue = context_.mainThread, world = context_.world](const std::string& what) {
        queue->Post([world, what] { world->GetLog().Error(what); });
    });
}

AdNetwork::~AdNetwork()
{
    // The derived class's members are already destroyed here, so a network whose events use them
    // must have been stopped before its destruction; stopping again does nothing.
    StopEvents();
}

void AdNetwork::StopEvents()
{
    thread_.Stop();
}

double AdNetwork::Now() const
{
    return context_.world->Clock().UnscaledTime();
}

bool AdNetwork::Online() const
{
    return Reachability::Of(*context_.world).InternetReachable();
}

bool AdNetwork::DrawFill(std::string_view unit)
{
    // Drawn offline too, so that going offline for a while does not shift the draws that follow.
    float draw = fill_.Value();
    if (!Online()) {
        return false;
    }
    double fill = context_.simulation->FillFor(name_, unit);
    // With a fill of 0.3 a draw of 0.29 loads and 0.3 does not; 1.0 or more loads whatever the
    // draw.
    return fill >= 1.0 || static_cast<double>(draw) < fill;
}

std::string AdNetwork::RequestDetail(std::string detail) const
{
    if (personalised_) {
        return detail;
    }
    return detail.empty() ? "non-personalised" : detail + " non-personalised";
}

void AdNetwork::Trace(const AdTraceLine& line)
{
    auto ev = context_.world->GetTimeline().Record("ad");
    ev.Str("network", name_).Str("format", line.format).Str("event", line.event);
    if (!line.unit.empty()) {
        ev.Str("unit", line.unit);
    }
    if (!line.detail.empty()) {
        ev.Str("detail", line.detail);
    }
}

void AdNetwork::TraceLater(AdTraceLine line)
{
    context_.mainThread->Post([this, line = std::move(line)] { Trace(line); });
}

} // namespace dz
