#include "platform/render/gl/GameWindow.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "support/WorldFixture.hpp"

#include <cstdlib>
#include <gtest/gtest.h>

// Only in builds with SDL2.
#ifdef DZ_HAVE_WINDOW

namespace dz {
namespace {

// The real window on SDL's display-less driver, as CI runs it: it opens, shows frames and reports no events.
class GameWindowTest : public test::WorldFixture {};

TEST_F(GameWindowTest, OpensShowsFramesAndPollsWithoutADisplay)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "SDL unloads the GL driver when the window closes, and LeakSanitizer then cannot tell what the "
                    "driver kept from a leak of ours";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "SDL unloads the GL driver when the window closes, and LeakSanitizer then cannot tell what the "
                    "driver kept from a leak of ours";
#endif
#endif
    // Only where nobody chose a driver: on a desktop the window would flash up otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string problem;
    std::unique_ptr<GameWindow> window = GameWindow::Open("test", 320, 180, 240, problem);
    if (!window) {
        GTEST_SKIP() << "no window on this machine: " << problem;
    }
    EXPECT_EQ(window->Width(), 320);
    EXPECT_EQ(window->Height(), 180);
    world.CreateGameObject("Ground").AddComponent<BoxCollider>().size = {100, 1, 100};
    Step();
    for (int i = 0; i < 3; ++i) {
        window->Show(world);
        // Nobody touches it: at most the window's own arrival on the screen and its focus.
        for (const WindowEvent& e : window->Poll()) {
            EXPECT_TRUE(e.kind == WindowEvent::Kind::Shown || e.kind == WindowEvent::Kind::FocusGained)
                << static_cast<int>(e.kind);
        }
    }
    window->HoldCursor(true);
    window->HoldCursor(false);
}

} // namespace
} // namespace dz

#endif
