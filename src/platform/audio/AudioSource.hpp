#pragma once

#include "platform/core/Component.hpp"

#include <cstdint>
#include <string>

namespace dz {

// Plays one sound from a point in the scene: the button click of the game-value store, each entry of the
// sound player, the helicopter's rotor. Owned by its object. The clip is named; the sounds are made by the
// output, there are no sound files.
class AudioSource : public Component {
  public:
    std::string clip;
    // 0 to 1; values outside are held in that range when played.
    float volume = 1.0f;
    bool mute = false;
    // Plays on until stopped, disabled, deactivated or destroyed.
    bool loop = false;
    // A sound of the scene (shots, steps, engines), heard but not written on the timeline.
    bool worldSound = false;

    // Plays the clip (its object's name when no clip is set). A source that is disabled or on an inactive
    // object does not play and logs a warning; a muted one plays silently and records nothing. A looping source
    // that plays again starts its loop afresh.
    void Play();
    // Ends the loop this source plays, if any.
    void Stop();
    // Whether a loop of this source is playing (a one-shot sound is never counted: it ends by itself).
    bool IsPlaying() const { return voice_ != 0; }
    int PlayCount() const { return plays_; }

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

  private:
    int plays_ = 0;
    std::uint64_t voice_ = 0;
};

} // namespace dz
