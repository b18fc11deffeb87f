#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/SceneEvent.hpp"

#include <cstdint>
#include <string>

namespace dz {

// Plays a video clip on game-clock time: the objective briefing's video. Owned by its object. Headless there
// are no frames to show: the clip is a name and a length, and what the game sees is playback time and the
// loop-point event. Timeline: "video" with "event" "play", "end" (the loop point) or "stop".
class VideoPlayer : public Component {
  public:
    std::string clip;
    // Seconds; a negative length counts as 0.
    double length = 0.0;
    bool isLooping = false;
    // Start playing whenever the player becomes enabled.
    bool playOnAwake = true;

    // Raised each time playback reaches the end of the clip. A clip that does not loop then stops.
    SceneEvent<VideoPlayer&> loopPointReached;

    // From the start, also when already playing. A player that is disabled or on an inactive object does not
    // play and logs a warning.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Seconds into the clip. The frame in which Play is called does not count towards it.
    double PlaybackTime() const { return time_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Record(const char* event);

    bool playing_ = false;
    double time_ = 0.0;
    std::int64_t startFrame_ = -1;
};

} // namespace dz
