#pragma once

#include "platform/render/WindowEvent.hpp"

#include <memory>
#include <string>
#include <vector>

namespace dz {

class OffscreenRenderer;
class World;

// The game's window: SDL2 with an OpenGL 3.3 core context, vsync, resizable. It turns SDL's events into
// WindowEvents and shows a World's frame (scene, interface, post pass) drawn by the renderer. Frames are
// shown at the game's fixed rate: vsync, and where the display refreshes faster, a wait for the frame's turn.
// The wait is the window's alone; the game's clock never sees it. Owned by the play loop.
class GameWindow {
  public:
    // nullptr, with the reason in error, when no window can be opened (no display, no GL 3.3).
    static std::unique_ptr<GameWindow> Open(const std::string& title, int width, int height, int fps,
                                            std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The events since the last call, in picture pixels.
    std::vector<WindowEvent> Poll();
    // Whether the pointer is held by the game (first-person look: hidden, relative motion).
    void HoldCursor(bool held);
    // Draws the World's frame and shows it once its turn comes.
    void Show(World& world);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The window's size in the units Open takes (not pixels), as the desktop shows it; false in full screen,
    // where the window has no size of its own to keep.
    bool WindowSize(int& width, int& height) const;

  private:
    struct Sdl;
    GameWindow(std::unique_ptr<Sdl> sdl, int fps);

    std::unique_ptr<Sdl> sdl_;
    std::unique_ptr<OffscreenRenderer> renderer_;
    int fps_;
    int width_ = 0;
    int height_ = 0;
    bool held_ = false;
};

} // namespace dz
