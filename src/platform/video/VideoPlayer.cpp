/*
 * Advances a playback clock in Update and raises the end event when it reaches the clip's length.
 * Enabling starts playback if playOnAwake is set, and disabling stops it.
 */
#include "platform/video/VideoPlayer.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

#include <algorithm>
#include <cmath>

namespace dz {

void VideoPlayer::Play()
{
    if (!IsActiveAndEnabled()) {
        GetLog().Warning("VideoPlayer on " + gameObject().Name() + " is not active; not played");
        return;
    }
    playing_ = true;
    time_ = 0.0;
    startFrame_ = Time().FrameCount();
    Record("play");
}

void VideoPlayer::Stop()
{
    if (!playing_) {
        return;
    }
    playing_ = false;
    time_ = 0.0;
    Record("stop");
}

void VideoPlayer::OnEnable()
{
    if (playOnAwake) {
        Play();
    }
}

void VideoPlayer::OnDisable()
{
    Stop();
}

void VideoPlayer::Update()
{
    // The frame of the Play call does not count, whatever the order of the updates in it.
    if (!playing_ || Time().FrameCount() == startFrame_) {
        return;
    }
    time_ += Time().DeltaTime();
    double end = std::max(length, 0.0);
    if (time_ < end) {
        return;
    }
    if (isLooping && end > 0.0) {
        // Keeps the overshoot: at length 2, a time of 2.3 continues from 0.3. A step across
        // several loops still raises one event.
        time_ = std::fmod(time_, end);
    } else {
        playing_ = false;
        time_ = end;
    }
    Record("end");
    // Raised last, with the state settled, so a listener can call Play again.
    loopPointReached.Invoke(*this);
}

void VideoPlayer::Record(const char* event)
{
    GetWorld().GetTimeline().Record("video").Str("obj", gameObject().Name()).Str("event", event);
}

} // namespace dz
