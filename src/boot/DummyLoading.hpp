#pragma once

#include "platform/core/Component.hpp"

namespace dz {

// A fake loading overlay of the menu: while it is shown the large banner stands at the bottom left; it hides
// itself after 5 s, and whenever it goes (timed out or hidden early) the banner goes with it.
class DummyLoading : public Component {
  public:
    static constexpr float kShowSeconds = 5.0f;

    void TurnOff();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace dz
