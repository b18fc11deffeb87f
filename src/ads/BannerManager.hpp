#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/PerWorld.hpp"
#include "platform/core/Ref.hpp"

namespace dz {

// The gameplay interface's way to the large banner, always at the bottom-left corner. One per scene that shows
// it; instance is the last one that started and is never cleared, so callers check that it still exists.
class BannerManager : public Component {
  public:
    static constexpr PerWorld<Ref<BannerManager>> instance{};

    void ShowLargeBanner();
    void HideLargeBanner();

    void Start() override;
};

} // namespace dz
