#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace dz {

class EdgeGlow;
class FirstPersonPlayer;

// The red flash round the screen's edge when the player is hurt: a hit seen as a drop of the player's hit points
// between two frames lights the glow at full strength, which then fades out over flashTime of play. It only
// colours the glow, so it changes nothing in the match and leaves no line on the timeline. Lives on the HUD.
class HitFlash : public Component {
  public:
    Ref<FirstPersonPlayer> Player;
    Ref<EdgeGlow> glow;
    float flashTime = 0.4f;
    // The glow's opacity at the moment of the hit.
    float strength = 0.6f;

    void OnEnable() override;
    // After the frame's hits, so a hit shows in the frame it lands.
    void LateUpdate() override;

    // Strength of the glow now, 0 when no flash is showing.
    float Level() const;

  private:
    void Show();

    float lastHitPoints_ = 0.0f;
    bool seen_ = false;
    float left_ = 0.0f;
};

} // namespace dz
