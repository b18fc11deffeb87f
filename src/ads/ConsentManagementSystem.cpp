#include "ads/ConsentManagementSystem.hpp"

#include "platform/ads/AdRuntime.hpp"
#include "platform/ads/PrimaryAdNetwork.hpp"
#include "platform/core/World.hpp"
#include "platform/web/Reachability.hpp"
#include "shared/PrefKeys.hpp"

namespace dz {

void ConsentManagementSystem::Start()
{
    AdRuntime& ads = AdRuntime::Of(GetWorld());
    ads.Primary().SetRaiseAdEventsOnMainThread(true);
    if (!Reachability::Of(GetWorld()).InternetReachable()) {
        ChangeScene();
        return;
    }
    ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    // The answer comes on the main thread, to this component while it still exists.
    Ref<ConsentManagementSystem> self(this);
    ads.Consent().RequestConsentInfoUpdate(parameters, [self](std::optional<ConsentError> error) {
        if (ConsentManagementSystem* consent = self.Get()) {
            consent->OnConsentInfoUpdated(std::move(error));
        }
    });
}

void ConsentManagementSystem::OnConsentInfoUpdated(std::optional<ConsentError> error)
{
    if (error) {
        ChangeScene();
        GetLog().Error(error->message);
        return;
    }
    Ref<ConsentManagementSystem> self(this);
    AdRuntime::Of(GetWorld()).Consent().LoadAndShowConsentFormIfRequired([self](std::optional<ConsentError> formError) {
        if (ConsentManagementSystem* consent = self.Get()) {
            consent->OnConsentFormDismissed(std::move(formError));
        }
    });
}

void ConsentManagementSystem::OnConsentFormDismissed(std::optional<ConsentError> formError)
{
    if (formError) {
        ChangeScene();
        GetLog().Error(formError->message);
        return;
    }
    if (!AdRuntime::Of(GetWorld()).Consent().CanRequestAds()) {
        // The player said no: the game goes on as after every other answer, and the ad manager, which never
        // reads the consent, is not held back either.
        GetLog().Info("Consent not given: ads may not be requested.");
    }
    ChangeScene();
}

void ConsentManagementSystem::ChangeScene()
{
    GetWorld().Scenes().LoadScene(scenes::kMainMenuIndex);
}

} // namespace dz
