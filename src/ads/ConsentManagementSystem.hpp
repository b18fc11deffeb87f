#pragma once

#include "platform/ads/ConsentService.hpp"
#include "platform/core/Component.hpp"

#include <optional>

namespace dz {

// The consent scene's one job: tell the primary network to raise its ad events on the main thread, ask the
// consent service for the player's consent (showing its form when needed), and move on to the scene at build
// index 1. Every answer moves on, once; errors are logged. Lives in the consent scene.
class ConsentManagementSystem : public Component {
  public:
    void OnConsentInfoUpdated(std::optional<ConsentError> error);
    void ChangeScene();

    void Start() override;

  private:
    void OnConsentFormDismissed(std::optional<ConsentError> formError);
};

} // namespace dz
