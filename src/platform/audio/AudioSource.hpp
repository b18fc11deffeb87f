#pragma once

#include "platform/core/Component.hpp"

#include <string>

namespace dz {

// Plays one sound from a point in the scene: the button click of the game-value store, each entry of the
// sound player. Owned by its object. The clip is named; headless there are no sound files.
class AudioSource : public Component {
  public:
    std::string clip;
    // 0 to 1; values outside are held in that range when played.
    float volume = 1.0f;
    bool mute = false;

    // Plays the clip (its object's name when no clip is set). A source that is disabled or on an inactive
    // object does not play and logs a warning; a muted one plays silently and records nothing.
    void Play();
    int PlayCount() const { return plays_; }

  private:
    int plays_ = 0;
};

} // namespace dz
