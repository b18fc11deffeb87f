/*
 * Turns the shared ad values into text, durations and probabilities, and reads outcome names back
 * into enum values. The functions keep no state; the name parsers answer an unknown name with an
 * empty optional and leave the choice of a default to the caller.
 */
#include "platform/ads/AdTypes.hpp"

namespace dz {

std::string_view AdPositionName(AdPosition position)
{
    switch (position) {
    case AdPosition::Top: return "top";
    case AdPosition::Bottom: return "bottom";
    case AdPosition::TopLeft: return "top-left";
    case AdPosition::TopRight: return "top-right";
    case AdPosition::BottomLeft: return "bottom-left";
    case AdPosition::BottomRight: return "bottom-right";
    case AdPosition::Center: return "center";
    }
    return "bottom";
}

std::string AdError::Description() const
{
    return "Code: " + std::to_string(code) + ", Message: " + message;
}

// The most specific entry wins: unit, then network, then the general fill. With fill 1.0 and
// entries "primary" = 0.5 and "primary/A" = 0.0, unit A of primary gets 0.0, its unit B 0.5, and a
// network without entries 1.0.
double AdSimulation::FillFor(std::string_view network, std::string_view unit) const
{
    if (!unit.empty()) {
        std::string key = std::string(network) + "/" + std::string(unit);
        if (auto it = fillOf.find(key); it != fillOf.end()) {
            return it->second;
        }
    }
    if (auto it = fillOf.find(network); it != fillOf.end()) {
        return it->second;
    }
    return fill;
}

// With the present timings a completed ad lasts 5 seconds, a skipped one 2 and a closed one 1.
double ShowSeconds(AdShowOutcome outcome)
{
    switch (outcome) {
    case AdShowOutcome::Completed: return adtiming::kFullScreenAd;
    case AdShowOutcome::Skipped: return adtiming::kSkipAfter;
    case AdShowOutcome::Closed: return adtiming::kCloseAfter;
    case AdShowOutcome::Failed: return 0.0;
    }
    return 0.0;
}

// Matching is exact and case-sensitive: "skipped" is found, "Skipped" is not.
std::optional<AdShowOutcome> AdShowOutcomeFromName(std::string_view name)
{
    if (name == "completed") {
        return AdShowOutcome::Completed;
    }
    if (name == "skipped") {
        return AdShowOutcome::Skipped;
    }
    if (name == "closed") {
        return AdShowOutcome::Closed;
    }
    if (name == "failed") {
        return AdShowOutcome::Failed;
    }
    return std::nullopt;
}

std::optional<ConsentOutcome> ConsentOutcomeFromName(std::string_view name)
{
    if (name == "not-required") {
        return ConsentOutcome::NotRequired;
    }
    if (name == "required") {
        return ConsentOutcome::Required;
    }
    if (name == "error") {
        return ConsentOutcome::Error;
    }
    if (name == "form-error") {
        return ConsentOutcome::FormError;
    }
    if (name == "denied") {
        return ConsentOutcome::Denied;
    }
    return std::nullopt;
}

} // namespace dz
