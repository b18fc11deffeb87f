#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Values shared by the simulated ad networks, the consent service and the game's ad layer.
namespace dz {

// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
std::string_view AdPositionName(AdPosition position);

// The two banner sizes of the primary network, in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr AdSize Banner() { return {320, 50}; }
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
};

// A failed load or show, as a network describes it.
struct AdError {
    int code = 0;
    std::string message;
    std::string Description() const;
};

// A paid event: the amount in millionths of the currency unit.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

enum class AppState { Background, Foreground };

// How every simulated full-screen ad ends (the player's choice in a simulation).
enum class AdShowOutcome { Completed, Skipped, Closed, Failed };
std::optional<AdShowOutcome> AdShowOutcomeFromName(std::string_view name);

// What the simulated consent service answers.
enum class ConsentOutcome { NotRequired, Required, Error, FormError, Denied };
std::optional<ConsentOutcome> ConsentOutcomeFromName(std::string_view name);

// The simulated ad world of one run: how often loads fill, how shows end, what the consent service says, and
// whether network threads run in lock step with the frame loop (every run) or freely (the thread stress test).
struct AdSimulation {
    double fill = 1.0;
    // Fill of one network ("second") or of one of its ad units ("primary/UNIT"), over the one above.
    std::map<std::string, double, std::less<>> fillOf;
    AdShowOutcome outcome = AdShowOutcome::Completed;
    ConsentOutcome consent = ConsentOutcome::NotRequired;
    bool freeRunning = false;

    double FillFor(std::string_view network, std::string_view unit) const;
};

// Timings of the simulated networks, in seconds of unscaled time.
namespace adtiming {
inline constexpr double kPrimaryLoad = 1.0;
inline constexpr double kSecondLoad = 1.5;
inline constexpr double kMediationLoad = 2.0;
inline constexpr double kInitialize = 0.5;
inline constexpr double kConsentInfo = 0.5;
// A consent form the player reads and dismisses.
inline constexpr double kConsentForm = 3.0;
// A full-screen ad watched to its end; the reward comes just before it closes.
inline constexpr double kFullScreenAd = 5.0;
inline constexpr double kSkipAfter = 2.0;
inline constexpr double kCloseAfter = 1.0;
} // namespace adtiming

// How long a full-screen ad is on screen before it closes, by how it ends (0 for one that fails to open).
double ShowSeconds(AdShowOutcome outcome);

} // namespace dz
