/*
 * Runs an SDL window as a source of input and a place to show frames. Open starts SDL, makes the
 * window with its GL context and builds an OffscreenRenderer inside that context. Poll then drains
 * SDL's queue into WindowEvents, and Show draws a World, copies the picture to the window and
 * waits out the frame. The drawable size in width_ and height_ ties them together: Poll updates it
 * on a resize and scales the pointer by it, and Show lays the interface out for it. Drawing and
 * resizing need the context current, as Open leaves it.
 */
#include "platform/render/gl/GameWindow.hpp"

#include "platform/render/SceneView.hpp"
#include "platform/render/UiView.hpp"
#include "platform/render/gl/OffscreenRenderer.hpp"

#include <SDL.h>
#include <cmath>
#include <epoxy/gl.h>
#include <map>
#include <optional>

namespace dz {

namespace {

// The keys the game plays, as its own Key values; Key::None for the others, which are left out.
Key WindowKey(SDL_Keycode key)
{
    // Matched by the key's symbol, which follows the keyboard layout, not by its place on the
    // board. Poll drops whatever comes back as Key::None.
    switch (key) {
    case SDLK_w: return Key::W;
    case SDLK_a: return Key::A;
    case SDLK_s: return Key::S;
    case SDLK_d: return Key::D;
    case SDLK_r: return Key::R;
    case SDLK_f: return Key::F;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_END: return Key::End;
    case SDLK_RETURN: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    default: return Key::None;
    }
}

// The window leaving the screen and coming back, and its focus; none for the other window events.
std::optional<WindowEvent::Kind> Visibility(Uint8 event)
{
    // A change of size falls to the default, so Poll, which asks here first, goes on to treat it
    // as a resize.
    switch (event) {
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED: return WindowEvent::Kind::Hidden;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED: return WindowEvent::Kind::Shown;
    case SDL_WINDOWEVENT_FOCUS_LOST: return WindowEvent::Kind::FocusLost;
    case SDL_WINDOWEVENT_FOCUS_GAINED: return WindowEvent::Kind::FocusGained;
    default: return std::nullopt;
    }
}

// The strings must stay the ones listed at WindowEvent's pad kinds. nullptr, for a button that has
// no name there, makes Poll drop the event.
const char* PadButtonName(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "A";
    case SDL_CONTROLLER_BUTTON_B: return "B";
    case SDL_CONTROLLER_BUTTON_X: return "X";
    case SDL_CONTROLLER_BUTTON_Y: return "Y";
    case SDL_CONTROLLER_BUTTON_START: return "Start";
    case SDL_CONTROLLER_BUTTON_BACK: return "Back";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "DpadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "DpadDown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "DpadLeft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "DpadRight";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LeftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RightShoulder";
    default: return nullptr;
    }
}

// Also nullptr for an axis without a name; a caller must check before putting the result into a
// std::string, which cannot be made from a null pointer.
const char* PadAxisName(Uint8 axis)
{
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return "LeftX";
    case SDL_CONTROLLER_AXIS_LEFTY: return "LeftY";
    case SDL_CONTROLLER_AXIS_RIGHTX: return "RightX";
    case SDL_CONTROLLER_AXIS_RIGHTY: return "RightY";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "LeftTrigger";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "RightTrigger";
    default: return nullptr;
    }
}

// A resting stick is never quite still: inside this part of its range it reads as centred. The rest is
// spread over 0 to 1 again and rounded to tenths, so that a slow push does not flood the input with steps.
float PadValue(Sint16 raw)
{
    constexpr float kDeadZone = 0.2f;
    // Raw values run from -32768 to 32767, so the far negative end would land just below -1
    // without the clamp.
    float v = std::max(static_cast<float>(raw) / 32767.0f, -1.0f);
    float magnitude = std::fabs(v);
    if (magnitude < kDeadZone) {
        return 0.0f;
    }
    // Raw 16384 is about 0.5, which becomes (0.5 - 0.2) / 0.8 = 0.375 and is rounded to 0.4 below.
    // Without the subtraction a stick would jump from 0 straight to 0.2 at the edge of the dead
    // zone.
    float scaled = std::min((magnitude - kDeadZone) / (1.0f - kDeadZone), 1.0f);
    // The direction, lost in the magnitude, comes back here. A push of -0.21 rounds to -0.0, which
    // compares equal to 0, so Poll sees no change from rest.
    return std::copysign(std::round(scaled * 10.0f) / 10.0f, v);
}

} // namespace

// Owns what SDL handed out. Open fills it step by step, and the fields' starting values tell the
// destructor which steps were reached, so a failed Open can simply return.
struct GameWindow::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool initialised = false;
    bool pads = false;
    // The performance counter's value at which the next frame's turn comes; 0 until the first
    // Show.
    Uint64 nextFrame = 0;
    // Open controllers by joystick instance, so that one unplugged is closed and one plugged in is opened.
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    // The last value sent per controller axis, so that only a change is told.
    std::map<std::pair<SDL_JoystickID, Uint8>, float> axes;

    // Undoes Open in reverse: pads before their subsystem, the context before its window, and
    // video last. The renderer's GL objects must be gone by now, as the context they live in ends
    // here.
    ~Sdl()
    {
        for (auto& [id, pad] : controllers) {
            SDL_GameControllerClose(pad);
        }
        if (pads) {
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        }
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        if (initialised) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
    }
};

std::unique_ptr<GameWindow> GameWindow::Open(const std::string& title, int width, int height, int fps,
                                             std::string& error)
{
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || fps <= 0) {
        error = "a window is from 1x1 to 8192x8192 pixels at a frame rate above 0";
        return nullptr;
    }
    auto sdl = std::make_unique<Sdl>();
    // A finger is a finger: no mouse clicks made up from touches, and no touches from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Set after the start succeeded, so that the destructor's quit matches a successful start; SDL
    // counts starts and quits per subsystem.
    sdl->initialised = true;
    // Game controllers are optional: without them the window plays on keys, mouse and fingers. Pads already
    // plugged in arrive as added devices at the first poll, as ones plugged in later do.
    sdl->pads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // The attributes have to be set before the window is made, because SDL picks the window's
    // pixel format and the context's version from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (sdl->window == nullptr) {
        error = std::string("SDL window: ") + SDL_GetError();
        return nullptr;
    }
    sdl->context = SDL_GL_CreateContext(sdl->window);
    if (sdl->context == nullptr) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // Vsync where the driver offers it; the frame wait below keeps the game's rate either way.
    SDL_GL_SetSwapInterval(1);
    // With high density allowed, the drawable may have more pixels than the window has units:
    // 1280x720 can give 2560x1440. The renderer is sized by the drawable, so its own limit of 8192
    // can refuse a window that passed the check above, such as one 5000 wide at double density.
    int drawableWidth = width;
    int drawableHeight = height;
    SDL_GL_GetDrawableSize(sdl->window, &drawableWidth, &drawableHeight);
    // Plain new, as the constructor is private and out of make_unique's reach. From here the
    // window owns the SDL state, and an early return takes both down.
    std::unique_ptr<GameWindow> window(new GameWindow(std::move(sdl), fps));
    window->renderer_ = OffscreenRenderer::CreateInCurrentContext(drawableWidth, drawableHeight, error);
    if (!window->renderer_) {
        return nullptr;
    }
    window->width_ = drawableWidth;
    window->height_ = drawableHeight;
    return window;
}

GameWindow::GameWindow(std::unique_ptr<Sdl> sdl, int fps) : sdl_(std::move(sdl)), fps_(fps) {}

// Defined here, where Sdl and OffscreenRenderer are complete types, as deleting them through
// unique_ptr requires.
GameWindow::~GameWindow()
{
    // The renderer's GL objects go while their context is still there.
    renderer_.reset();
}

void GameWindow::HoldCursor(bool held)
{
    // Asking again for the state already held does nothing, so this may be called every frame.
    if (held != held_) {
        held_ = held;
        SDL_SetRelativeMouseMode(held ? SDL_TRUE : SDL_FALSE);
    }
}

bool GameWindow::WindowSize(int& width, int& height) const
{
    // In full screen width and height are left untouched, so a caller can keep the last windowed
    // size in them.
    if ((SDL_GetWindowFlags(sdl_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0) {
        return false;
    }
    SDL_GetWindowSize(sdl_->window, &width, &height);
    return width > 0 && height > 0;
}

std::vector<WindowEvent> GameWindow::Poll()
{
    std::vector<WindowEvent> out;
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetWindowSize(sdl_->window, &windowWidth, &windowHeight);
    // Window coordinates to drawable pixels (they differ on high-density screens).
    float sx = static_cast<float>(width_) / static_cast<float>(std::max(windowWidth, 1));
    float sy = static_cast<float>(height_) / static_cast<float>(std::max(windowHeight, 1));
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        // Inside the switch, break leads to the push at the bottom and continue goes to the next
        // SDL event without reporting this one.
        WindowEvent w;
        switch (e.type) {
        case SDL_QUIT: w.kind = WindowEvent::Kind::Close; break;
        case SDL_WINDOWEVENT:
            if (std::optional<WindowEvent::Kind> away = Visibility(e.window.event)) {
                w.kind = *away;
                break;
            }
            // SDL sends this one for any change of size, by the player or by the program. The
            // separate resized event is passed over, as it would report the same change twice.
            if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) {
                continue;
            }
            SDL_GL_GetDrawableSize(sdl_->window, &w.width, &w.height);
            // A size the renderer refuses, such as 0x0, is not reported, and width_ and height_
            // keep their values so that they go on matching the renderer.
            if (!renderer_->Resize(w.width, w.height)) {
                continue;
            }
            width_ = w.width;
            height_ = w.height;
            w.kind = WindowEvent::Kind::Resized;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which is an index into SDL's device list; for a removed one and
            // for axis events it is the instance id. That is why the id is asked for after
            // opening.
            if (SDL_IsGameController(e.cdevice.which) == SDL_TRUE) {
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                    if (!sdl_->controllers.emplace(id, pad).second) {
                        // Opening a pad that is already open hands back the same pad with its use
                        // count raised, so this close gives back the extra use and the pad stays
                        // open.
                        SDL_GameControllerClose(pad);
                    }
                }
            }
            continue;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = sdl_->controllers.find(e.cdevice.which); it != sdl_->controllers.end()) {
                SDL_GameControllerClose(it->second);
                sdl_->controllers.erase(it);
                // A pad pulled out while held lets go of everything it held.
                for (auto& [key, value] : sdl_->axes) {
                    // An axis without a name never gets past the 0 it was entered with, so
                    // PadAxisName is not null for those that pass this test.
                    if (key.first == e.cdevice.which && value != 0.0f) {
                        WindowEvent release;
                        release.kind = WindowEvent::Kind::PadAxis;
                        release.pad = PadAxisName(key.second);
                        out.push_back(release);
                        value = 0.0f;
                    }
                }
            }
            continue;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name = PadButtonName(e.cbutton.button);
            if (name == nullptr) {
                continue;
            }
            w.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? WindowEvent::Kind::PadDown : WindowEvent::Kind::PadUp;
            w.pad = name;
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const char* name = PadAxisName(e.caxis.axis);
            float value = PadValue(e.caxis.value);
            // A first mention enters the axis at 0, its value at rest, so a pad that reports a
            // centred stick sends nothing.
            float& last = sdl_->axes[{e.caxis.which, e.caxis.axis}];
            if (name == nullptr || value == last) {
                continue;
            }
            last = value;
            w.kind = WindowEvent::Kind::PadAxis;
            w.pad = name;
            w.value = value;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.keysym.sym == SDLK_F11) {
                // Full screen is the window's own matter; the game never sees the key.
                if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
                    bool full = (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                    SDL_SetWindowFullscreen(sdl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                }
                continue;
            }
            Key key = WindowKey(e.key.keysym.sym);
            // The system's repeats of a held key are dropped, so one press gives one KeyDown.
            if (key == Key::None || (e.type == SDL_KEYDOWN && e.key.repeat != 0)) {
                continue;
            }
            w.kind = e.type == SDL_KEYDOWN ? WindowEvent::Kind::KeyDown : WindowEvent::Kind::KeyUp;
            w.key = key;
            break;
        }
        case SDL_MOUSEMOTION:
            w.kind = WindowEvent::Kind::MouseMove;
            w.at = {static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy};
            // Relative motion is scaled like the position, so both are in drawable pixels.
            w.motion = {static_cast<float>(e.motion.xrel) * sx, static_cast<float>(e.motion.yrel) * sy};
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            w.kind = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Kind::MouseDown : WindowEvent::Kind::MouseUp;
            w.at = {static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy};
            // The middle button and any extra ones are reported as 2.
            w.button = e.button.button == SDL_BUTTON_RIGHT ? 3 : (e.button.button == SDL_BUTTON_LEFT ? 1 : 2);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            w.kind = e.type == SDL_FINGERDOWN
                         ? WindowEvent::Kind::FingerDown
                         : (e.type == SDL_FINGERUP ? WindowEvent::Kind::FingerUp : WindowEvent::Kind::FingerMove);
            // SDL gives fingers as fractions of the window, so they take the drawable's size
            // rather than sx and sy: 0.25 across 1280 pixels is 320.
            w.at = {e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_)};
            w.finger = static_cast<std::int64_t>(e.tfinger.fingerId);
            break;
        default: continue;
        }
        out.push_back(std::move(w));
    }
    return out;
}

void GameWindow::Show(World& world)
{
    // The height is kept at 1 or more so that the aspect ratio has a divisor.
    SceneView view = GatherScene(world, static_cast<float>(width_) / static_cast<float>(std::max(height_, 1)));
    UiView ui = BuildUi(world, width_, height_, renderer_->Font());
    renderer_->Draw(view, &ui, false);
    renderer_->Present(width_, height_);
    SDL_GL_SwapWindow(sdl_->window);
    Uint64 frequency = SDL_GetPerformanceFrequency();
    // At 50 frames a second and a counter of 1,000,000 ticks a second, a frame is 20,000 ticks.
    Uint64 frame = frequency / static_cast<Uint64>(fps_);
    Uint64 now = SDL_GetPerformanceCounter();
    if (sdl_->nextFrame == 0 || now > sdl_->nextFrame + 4 * frame) {
        // The first frame, or one that fell far behind: the turns start again from now rather than racing.
        sdl_->nextFrame = now;
    }
    // Turns advance by whole frames from the last turn, not from now, so a late frame shortens the
    // next wait instead of shifting the beat. With 20,000-tick frames, a first frame at 500,000
    // waits 20 ms to 520,000; a second that gets here at 523,000 waits 17 ms to 540,000.
    sdl_->nextFrame += frame;
    // A frame past its new turn is not delayed, so a short lag is caught up over the following
    // frames. The wait comes after the swap and so holds back the next frame, not this one.
    if (now < sdl_->nextFrame) {
        SDL_Delay(static_cast<Uint32>((sdl_->nextFrame - now) * 1000 / frequency));
    }
}

} // namespace dz
