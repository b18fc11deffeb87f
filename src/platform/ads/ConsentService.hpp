#pragma once

#include "platform/ads/AdNetwork.hpp"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace dz {

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

struct ConsentError {
    int code = 0;
    std::string message;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

// The simulated user-consent service: it updates the player's consent information, shows the consent form when
// consent is required, and says whether ads may be requested. Its answers come to the main thread. What it
// answers is the run's consent setting. Owned by the ad runtime.
class ConsentService : public AdNetwork {
  public:
    static constexpr std::string_view kName = "consent";
    using Callback = std::function<void(std::optional<ConsentError>)>;

    explicit ConsentService(const AdContext& context);

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Callback callback);
    // Shows the form if consent is required; the callback comes when it is dismissed, or at once without one.
    void LoadAndShowConsentFormIfRequired(Callback callback);
    bool CanRequestAds() const;
    ConsentStatus Status() const;
    // From the information update until the last answer of the step (an error, no form needed, the form
    // dismissed): while it lasts nothing may be asked of the ad networks.
    bool Deciding() const;
    // False once a consent step has ended without leave to request ads (refused, or it failed): only
    // non-personalised ads may be asked for then. A run that never asks is not held back.
    bool AllowsPersonalisedAds() const;

  private:
    // Network thread: the step's last answer is on its way.
    void Decided();

    mutable std::mutex mutex_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool canRequestAds_ = false;
    bool deciding_ = false;
    bool decided_ = false;
};

// The simulated analytics service: the game only initialises it.
class AnalyticsService : public AdNetwork {
  public:
    static constexpr std::string_view kName = "analytics";
    explicit AnalyticsService(const AdContext& context);
    void Initialize();
    bool Initialized() const { return initialized_; }

  private:
    bool initialized_ = false;
};

} // namespace dz
