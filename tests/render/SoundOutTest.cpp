/*
 * Opens the sound output on a driver chosen through SDL's environment variable, so no real device
 * is needed. The variable has to be set before Open is called. Since nothing can be heard, the
 * tests go by the returned pointer, the reason text and the count of started sounds.
 */
#include "platform/render/gl/SoundOut.hpp"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

// Only in builds with SDL2 and SDL2_mixer.
#ifdef DZ_HAVE_SOUND

namespace dz {
namespace {

// SDL's dummy driver stands for a machine with no speakers, as CI is.
TEST(SoundOutTest, EveryNamedSoundIsMadeAtStartAndPlaysOnADeviceWithoutSpeakers)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string problem;
    std::unique_ptr<SoundOut> sound = SoundOut::Open(problem);
    ASSERT_NE(sound, nullptr) << problem;
    EXPECT_GE(sound->Sounds(), 7);
    sound->Play("Click", 0.8f);
    sound->Play("Shot", 1.0f);
    sound->Play("no such sound", 0.5f);
    sound->Play("Hover", std::nanf(""));
    // Click, Shot, the unknown name and the silent Hover all count as started, which makes four.
    EXPECT_EQ(sound->Started(), 4) << "an unknown name plays a tone; a volume that is no number is silence";
    sound->Loop("Helicopter", true, 0.5f);
    sound->Loop("Helicopter", true, 0.5f);
    sound->Loop("Helicopter", false, 0.5f);
    // The three loop calls add only two to the count.
    EXPECT_EQ(sound->Started(), 6);
}

TEST(SoundOutTest, NoAudioDeviceIsAReasonNotAFailure)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string problem;
    EXPECT_EQ(SoundOut::Open(problem), nullptr);
    EXPECT_FALSE(problem.empty());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A failed open must leave nothing behind that blocks the next one in the same process. The
    // output opened here is closed again at the end of the statement.
    EXPECT_NE(SoundOut::Open(problem), nullptr) << "and a later open still works: " << problem;
}

} // namespace
} // namespace dz

#endif
