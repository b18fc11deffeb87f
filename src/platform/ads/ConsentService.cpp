/*
 * Plays out the consent step in two stages, the information update and then the form, and keeps
 * its result in flags guarded by mutex_. Each stage reads the run's consent setting on the main
 * thread and schedules an event; the event changes the flags on the network thread, then posts the
 * callback to the main-thread queue. The form stage depends on the status the update left, so it
 * has to be called after the update's callback. Analytics shares the base class but just records
 * its initialisation.
 */
#include "platform/ads/ConsentService.hpp"

#include "platform/ads/MainThreadQueue.hpp"

namespace dz {

namespace {
constexpr std::uint64_t kStreamSalt = 0x434f4e53454e5431ULL;
}

ConsentService::ConsentService(const AdContext& context) : AdNetwork(std::string(kName), context, kStreamSalt) {}

void ConsentService::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Callback callback)
{
    Trace({"info", "request", "", parameters.tagForUnderAgeOfConsent ? "under-age" : "adult"});
    {
        std::lock_guard lock(mutex_);
        deciding_ = true;
    }
    ConsentOutcome outcome = Context().simulation->consent;
    MainThreadQueue* main = &MainThread();
    Events().At(Now() + adtiming::kConsentInfo, [this, outcome, main, callback = std::move(callback)] {
        std::optional<ConsentError> error;
        {
            std::lock_guard lock(mutex_);
            // deciding_ stays true except after an error: the other outcomes still wait for
            // LoadAndShowConsentFormIfRequired to end the step, even when no form is needed. An
            // error leaves status_ and canRequestAds_ as they were.
            switch (outcome) {
            case ConsentOutcome::NotRequired:
                status_ = ConsentStatus::NotRequired;
                canRequestAds_ = true;
                break;
            case ConsentOutcome::Error:
                error = ConsentError{2, "The consent information could not be updated."};
                deciding_ = false;
                decided_ = true;
                break;
            case ConsentOutcome::Required:
            case ConsentOutcome::FormError:
            case ConsentOutcome::Denied: status_ = ConsentStatus::Required; break;
            }
        }
        // Queued ahead of the callback, so the timeline shows the answer before anything the
        // callback records.
        TraceLater({"info", error ? "error" : "updated", "", error ? error->message : ""});
        main->Post([callback, error] { callback(error); });
    });
}

void ConsentService::LoadAndShowConsentFormIfRequired(Callback callback)
{
    ConsentOutcome outcome = Context().simulation->consent;
    // Before a first update has been delivered the status is Unknown, which counts as not
    // required: the step ends without a form.
    bool required = Status() == ConsentStatus::Required;
    MainThreadQueue* main = &MainThread();
    double start = Now();
    if (!required) {
        Events().At(start, [this, main, callback = std::move(callback)] {
            Decided();
            main->Post([callback] { callback(std::nullopt); });
        });
        return;
    }
    if (outcome == ConsentOutcome::FormError) {
        Events().At(start, [this, main, callback = std::move(callback)] {
            Decided();
            ConsentError error{5, "The consent form could not be shown."};
            TraceLater({"form", "error", "", error.message});
            main->Post([callback, error] { callback(error); });
        });
        return;
    }
    Trace({"form", "show", "", ""});
    bool given = outcome != ConsentOutcome::Denied;
    Events().At(start + adtiming::kConsentForm, [this, main, given, callback = std::move(callback)] {
        {
            // The four change under one lock, so a reader cannot see the step decided with the old
            // permission.
            std::lock_guard lock(mutex_);
            status_ = ConsentStatus::Obtained;
            canRequestAds_ = given;
            deciding_ = false;
            decided_ = true;
        }
        TraceLater({"form", "dismissed", "", given ? "consent given" : "consent refused"});
        main->Post([callback] { callback(std::nullopt); });
    });
}

bool ConsentService::CanRequestAds() const
{
    std::lock_guard lock(mutex_);
    return canRequestAds_;
}

void ConsentService::Decided()
{
    std::lock_guard lock(mutex_);
    deciding_ = false;
    decided_ = true;
}

bool ConsentService::Deciding() const
{
    std::lock_guard lock(mutex_);
    return deciding_;
}

bool ConsentService::AllowsPersonalisedAds() const
{
    std::lock_guard lock(mutex_);
    return !decided_ || canRequestAds_;
}

ConsentStatus ConsentService::Status() const
{
    std::lock_guard lock(mutex_);
    return status_;
}

AnalyticsService::AnalyticsService(const AdContext& context) : AdNetwork(std::string(kName), context, 0) {}

void AnalyticsService::Initialize()
{
    initialized_ = true;
    Trace({"sdk", "initialize", "", ""});
}

} // namespace dz
