/*
 * Tests a video player whose playback follows the world's game time. The fixture sets up a clip of
 * two seconds that does not start by itself, and its listener notes how often and when the loop
 * point is raised. The tests advance the world and check the count, the playback position and
 * whether the player still runs.
 */
#include "platform/video/VideoPlayer.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>

namespace dz {
namespace {

class VideoPlayerTest : public test::WorldFixture {
  protected:
    VideoPlayerTest() : video(world.CreateGameObject("UIController").AddComponent<VideoPlayer>())
    {
        // Set before the Step below, so the player has its settings when its first frame runs.
        video.playOnAwake = false;
        video.length = 2.0;
        video.loopPointReached.AddListener([this](VideoPlayer& v) {
            ++ends;
            endedAt = Now();
            EXPECT_EQ(&v, &video);
        });
        Step();
    }
    VideoPlayer& video;
    int ends = 0;
    double endedAt = 0.0;
};

TEST_F(VideoPlayerTest, RaisesTheLoopPointOnceWhenGameTimeReachesTheEnd)
{
    double start = Now();
    video.Play();
    EXPECT_TRUE(video.IsPlaying());
    Advance(1.9);
    EXPECT_EQ(ends, 0);
    EXPECT_NEAR(video.PlaybackTime(), 1.9, 1e-4);
    Advance(0.2);
    EXPECT_EQ(ends, 1);
    // The end is noticed in a frame, so it may come up to one frame after the exact 2.0 seconds.
    EXPECT_NEAR(endedAt - start, 2.0, kFrame + 1e-6);
    EXPECT_FALSE(video.IsPlaying());
    Advance(5.0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Events("video").size(), 2u); // play, end
}

TEST_F(VideoPlayerTest, ALoopingClipRaisesItAtEveryPass)
{
    video.isLooping = true;
    video.Play();
    Advance(5.0);
    // Five seconds over a clip of two pass its end at 2 and at 4, which leaves the position at
    // 1.0.
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(video.IsPlaying());
    EXPECT_NEAR(video.PlaybackTime(), 1.0, 1e-3);
}

TEST_F(VideoPlayerTest, DisablingStopsItAndPlayOnAwakeStartsItOnEnable)
{
    video.Play();
    Advance(1.0);
    video.SetEnabled(false);
    EXPECT_FALSE(video.IsPlaying());
    Advance(3.0);
    EXPECT_EQ(ends, 0);
    // Play on a disabled player is refused with a log message and is not kept for later.
    video.Play();
    EXPECT_FALSE(video.IsPlaying());
    EXPECT_TRUE(GetLog().Contains("VideoPlayer on UIController is not active; not played"));

    video.playOnAwake = true;
    video.SetEnabled(true);
    EXPECT_TRUE(video.IsPlaying());
    Advance(2.1);
    EXPECT_EQ(ends, 1);
}

} // namespace
} // namespace dz
